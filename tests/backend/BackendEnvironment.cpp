/*
 * Prepares the storage for one backend target and hands out clients for it. The constructor
 * chooses a database file or a PostgreSQL address and, unless the target is embedded, starts a
 * server on it. client() then opens the storage directly or connects to that server.
 */
#include "backend/BackendEnvironment.hpp"

#include "platform/services/backend/EmbeddedBackend.hpp"
#include "platform/services/backend/HttpBackend.hpp"
#include "server/api/KeyedHash.hpp"
#include "server/api/ServerSecret.hpp"
#include "server/api/Sha256.hpp"

namespace backend_test {

std::string targetName(Target target) {
    switch (target) {
        case Target::Embedded: return "Embedded";
        case Target::HttpSqlite: return "HttpSqlite";
        case Target::HttpPostgres: return "HttpPostgres";
    }
    return "Unknown";
}

BackendEnvironment::BackendEnvironment(Target target, std::vector<std::string> serverArguments)
    : target_(target), serverArguments_(std::move(serverArguments)) {
    switch (target_) {
        case Target::Embedded: storage_ = (directory_.path() / "backend.db").string(); break;
        case Target::HttpSqlite: storage_ = (directory_.path() / "server.db").string(); break;
        case Target::HttpPostgres:
            database_.emplace();
            storage_ = database_->url();
            break;
    }
    // Comes after the switch because the server is started with storage_.
    if (target_ != Target::Embedded) startServer();
}

// The embedded target's secret lies beside its database, as "backend.db.secret"; a server is told
// its path by argument.
std::filesystem::path BackendEnvironment::secretFile() const {
    if (target_ == Target::Embedded) return storage_ + ".secret";
    return directory_.path() / "server.secret";
}

// Gives both the keyed and the plain digest of an id. The keyed one depends on the secret file
// used by this environment.
server::IdDigests BackendEnvironment::digestsOf(const std::string& customId) const {
    const server::KeyedHash keyed(server::ServerSecret::loadOrCreate(secretFile()));
    return {keyed.hex(customId), server::Sha256::hex(customId)};
}

void BackendEnvironment::startServer() {
    // Ends the old process before a new one opens the same storage.
    server_.reset();
    std::vector<std::string> arguments = {"--secret", secretFile().string()};
    arguments.insert(arguments.end(), serverArguments_.begin(), serverArguments_.end());
    server_ = std::make_unique<ServerProcess>(storage_, arguments, serverLog());
}

std::unique_ptr<services::Backend> BackendEnvironment::client(services::Dispatcher dispatcher) {
    if (target_ == Target::Embedded) return std::make_unique<services::EmbeddedBackend>(storage_, std::move(dispatcher));
    return std::make_unique<services::HttpBackend>(server_->url(), std::move(dispatcher));
}

}  // namespace backend_test
