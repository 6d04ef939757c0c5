/*
 * Answers backend calls by running the server's game service in this process. Each operation goes
 * through withService(), which opens the storage and service on first use and turns their
 * exceptions into BackendError. The operations themselves only convert between the server's types
 * and the client's.
 */
#include "platform/services/backend/EmbeddedTransport.hpp"

#include "server/api/GameService.hpp"
#include "server/api/ServerSecret.hpp"
#include "server/api/ServiceError.hpp"
#include "server/storage/SqliteStorage.hpp"
#include "server/storage/StorageError.hpp"

namespace services {

// Only stores the path; a file that cannot be opened shows up as the failure of a call, not here.
EmbeddedTransport::EmbeddedTransport(std::filesystem::path file) : file_(std::move(file)) {}

// Defined where the server's types are complete, as deleting them through unique_ptr requires.
EmbeddedTransport::~EmbeddedTransport() = default;

template <class Call>
auto EmbeddedTransport::withService(Call call) {
    try {
        server::GameService* service;
        {
            // The lock covers only the opening, so two first calls cannot both create the service;
            // the call itself runs without it.
            std::lock_guard lock(openMutex_);
            if (!service_) {
                // The storage comes first because the service is built on it. If creating the
                // secret or the service throws, service_ stays null and the next call tries the
                // whole opening again. For a file "game.db" the secret's path is "game.db.secret".
                storage_ = std::make_unique<server::SqliteStorage>(file_, 2);
                service_ = std::make_unique<server::GameService>(
                    *storage_, server::ServiceRules{}, server::ServerSecret::loadOrCreate(file_.string() + ".secret"));
            }
            service = service_.get();
        }
        return call(*service);
    } catch (const server::ServiceError& e) {
        // The error crosses over by its wire name; a name the client's table lacks becomes
        // InternalError.
        throw BackendError(BackendError::codeFromName(server::wireName(e.code())), e.what());
    } catch (const server::StorageError& e) {
        // C++ takes the first handler that matches, so the general runtime_error handler has to
        // stay last.
        throw BackendError(BackendErrorCode::StorageUnavailable, e.what());
    } catch (const std::runtime_error& e) {
        // The secret file next to the database could not be made or read.
        throw BackendError(BackendErrorCode::StorageUnavailable, e.what());
    }
}

TransportLogin EmbeddedTransport::login(const LoginRequest& request) {
    return withService([&](server::GameService& service) {
        const auto reply = service.login({request.customId, request.createAccount, request.wantProfile});
        return TransportLogin{reply.sessionToken, LoginResult{reply.newlyCreated, reply.displayName}};
    });
}

void EmbeddedTransport::updateDisplayName(const std::string& token, const std::string& name) {
    withService([&](server::GameService& service) { service.updateDisplayName(token, name); });
}

void EmbeddedTransport::writeUserData(const std::string& token, const UserData& entries, const UserData& expected) {
    withService([&](server::GameService& service) { service.writeUserData(token, entries, expected); });
}

UserData EmbeddedTransport::readUserData(const std::string& token) {
    return withService([&](server::GameService& service) { return service.readUserData(token); });
}

void EmbeddedTransport::updateStatistic(const std::string& token, const std::string& name, std::int32_t value) {
    withService([&](server::GameService& service) { service.updateStatistic(token, name, value); });
}

std::vector<LeaderboardEntry> EmbeddedTransport::readLeaderboard(const std::string& token,
                                                                 const std::string& statistic, int start,
                                                                 int maxEntries) {
    return withService([&](server::GameService& service) {
        std::vector<LeaderboardEntry> entries;
        // Entries keep the order the service returns; start and maxEntries are applied there, not
        // here.
        for (const auto& entry : service.leaderboard(token, statistic, start, maxEntries))
            entries.push_back({entry.position, entry.displayName, entry.value});
        return entries;
    });
}

}  // namespace services
