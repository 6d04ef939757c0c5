#pragma once
#include <filesystem>

#include "server/storage/ConnectionPool.hpp"
#include "server/storage/GroupCommit.hpp"
#include "server/storage/SqliteConnection.hpp"
#include "server/storage/Storage.hpp"

namespace server {

// Storage in one SQLite file (WAL, every commit synced). The game's embedded backend and a
// single-machine server use it. Readers run in parallel on their own connections; the writes of
// this process queue for one writer that commits all those waiting together, one sync for the
// lot (other processes on the same file wait on the file's lock).
class SqliteStorage : public Storage {
public:
    // Creates the file, its folder and its tables when missing.
    explicit SqliteStorage(std::filesystem::path file, std::size_t connections = 4);

    void ping() override;
    PoolUse poolUse() override;
    std::optional<PlayerLogin> findPlayer(const IdDigests& id, bool create) override;
    std::optional<PlayerId> findPlayerByName(const std::string& displayName) override;
    std::optional<PlayerSummary> player(PlayerId player) override;
    std::vector<PlayerSummary> players(PlayerId after, int count) override;
    std::string displayName(PlayerId player) override;
    bool setDisplayName(PlayerId player, const std::string& name) override;
    WriteOutcome writeUserData(PlayerId player, const UserData& entries, std::size_t maxKeys,
                               const std::vector<WriteCondition>& conditions) override;
    std::string updateUserValue(PlayerId player, const std::string& key,
                                const std::function<std::string(const std::string&)>& change) override;
    UserData readUserData(PlayerId player) override;
    void setStatistic(PlayerId player, const std::string& name, std::int32_t value) override;
    std::map<std::string, std::int32_t> statistics(PlayerId player) override;
    std::vector<RankedScore> leaderboard(const std::string& name, int start, int count) override;
    std::optional<PlayerLogin> logIn(const IdDigests& id, bool create, const NewSession& session) override;
    std::optional<PlayerId> sessionPlayer(const std::string& tokenHash, std::int64_t now) override;
    void endSession(const std::string& tokenHash) override;

private:
    // The player of this id in a write: moved from the legacy digest, or made when asked to.
    static std::optional<PlayerLogin> resolvePlayer(SqliteConnection& connection, const IdDigests& id, bool create);
    static void addSession(SqliteConnection& connection, PlayerId player, const NewSession& session);
    std::optional<PlayerId> lookUp(const std::string& idHash);
    static std::optional<std::string> storedValue(SqliteConnection& connection, PlayerId player, const std::string& key);

    std::filesystem::path file_;
    ConnectionPool<SqliteConnection> pool_;  // readers
    GroupCommit<SqliteConnection> writes_;
};

}  // namespace server
