#pragma once
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/services/backend/BackendTransport.hpp"

namespace server {
class GameService;
class SqliteStorage;
}  // namespace server

namespace services {

// The server's own service and storage, called in this process on a SQLite file. The file is
// opened on the first call, so a file that cannot be opened fails each call with
// storage_unavailable (and is tried again on the next) instead of stopping the game.
class EmbeddedTransport : public BackendTransport {
public:
    explicit EmbeddedTransport(std::filesystem::path file);
    ~EmbeddedTransport() override;

    TransportLogin login(const LoginRequest& request) override;
    void updateDisplayName(const std::string& token, const std::string& name) override;
    void writeUserData(const std::string& token, const UserData& entries, const UserData& expected) override;
    UserData readUserData(const std::string& token) override;
    void updateStatistic(const std::string& token, const std::string& name, std::int32_t value) override;
    std::vector<LeaderboardEntry> readLeaderboard(const std::string& token, const std::string& statistic, int start,
                                                  int maxEntries) override;

private:
    // Runs call(service), turning the server's refusals and storage failures into BackendError.
    template <class Call>
    auto withService(Call call);

    std::filesystem::path file_;
    std::mutex openMutex_;
    std::unique_ptr<server::SqliteStorage> storage_;
    std::unique_ptr<server::GameService> service_;
};

}  // namespace services
