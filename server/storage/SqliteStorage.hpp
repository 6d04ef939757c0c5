#pragma once
#include <filesystem>
#include <mutex>

#include "server/storage/ConnectionPool.hpp"
#include "server/storage/SqliteConnection.hpp"
#include "server/storage/Storage.hpp"

namespace server {

// Storage in one SQLite file (WAL, every commit synced). The game's embedded backend and a
// single-machine server use it. Readers run in parallel on their own connections; writers of
// this process take turns on a mutex first, so they queue here instead of spinning on the
// file's lock (other processes on the same file still wait on the lock itself).
class SqliteStorage : public Storage {
public:
    // Creates the file, its folder and its tables when missing.
    explicit SqliteStorage(std::filesystem::path file, std::size_t connections = 4);

    std::optional<PlayerLogin> findPlayer(const std::string& idHash, bool create) override;
    std::string displayName(PlayerId player) override;
    bool setDisplayName(PlayerId player, const std::string& name) override;
    bool writeUserData(PlayerId player, const UserData& entries, std::size_t maxKeys) override;
    UserData readUserData(PlayerId player) override;
    void setStatistic(PlayerId player, const std::string& name, std::int32_t value) override;
    std::vector<RankedScore> leaderboard(const std::string& name, int start, int count) override;
    void addSession(const std::string& tokenHash, PlayerId player, std::int64_t expiresAt,
                    std::int64_t now) override;
    std::optional<PlayerId> sessionPlayer(const std::string& tokenHash, std::int64_t now) override;

private:
    std::filesystem::path file_;
    ConnectionPool<SqliteConnection> pool_;
    std::mutex writer_;
};

}  // namespace server
