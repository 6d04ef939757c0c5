#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/PostgresTestDatabase.hpp"
#include "backend/ServerProcess.hpp"
#include "backend/TemporaryDirectory.hpp"
#include "platform/services/backend/Backend.hpp"
#include "server/storage/Storage.hpp"

namespace backend_test {

enum class Target { Embedded, HttpSqlite, HttpPostgres };

std::string targetName(Target target);

// One fresh store behind a backend kind: a SQLite file for the embedded backend, or a
// pokotama-server on a fresh SQLite file or a fresh PostgreSQL database. client() makes as many
// independent clients of that same store as a test wants.
class BackendEnvironment {
public:
    // The default arguments lift the budgets that tests of other things would run into.
    explicit BackendEnvironment(Target target,
                                std::vector<std::string> serverArguments = {"--login-burst", "100000",
                                                                            "--account-login-burst", "100000",
                                                                            "--session-burst", "100000"});

    std::unique_ptr<services::Backend> client(services::Dispatcher dispatcher);
    // The server's storage address (a SQLite path or a PostgreSQL URL); HTTP targets only.
    const std::string& storageLocation() const { return storage_; }
    // The key file the custom ids are hashed under.
    std::filesystem::path secretFile() const;
    // A custom id as this store's database knows it.
    server::IdDigests digestsOf(const std::string& customId) const;
    ServerProcess& server() { return *server_; }
    // The PostgreSQL database behind the server; HttpPostgres only.
    const PostgresTestDatabase& database() const { return *database_; }
    void startServer();
    std::filesystem::path serverLog() const { return directory_.path() / "server.log"; }

private:
    Target target_;
    TemporaryDirectory directory_;
    std::vector<std::string> serverArguments_;
    std::optional<PostgresTestDatabase> database_;
    std::string storage_;
    std::unique_ptr<ServerProcess> server_;
};

}  // namespace backend_test
