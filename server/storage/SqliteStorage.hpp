#pragma once
#include <filesystem>
#include <optional>

#include "server/storage/ConnectionPool.hpp"
#include "server/storage/GroupCommit.hpp"
#include "server/storage/PlayerLogins.hpp"
#include "server/storage/ReadLanes.hpp"
#include "server/storage/SqliteCheckpointer.hpp"
#include "server/storage/SqliteLogFlusher.hpp"
#include "server/storage/SqliteConnection.hpp"
#include "server/storage/Storage.hpp"

namespace server {

// Storage in one SQLite file (WAL, every commit synced). The game's embedded backend and a
// single-machine server use it. A player's reads run at once on pooled connections; the reads
// that come before a write (a login's look-up, the session of a write) and leaderboard reads go
// to lanes that answer the reads waiting together in one snapshot: after a commit a connection
// reads every page from the file again, and the reads of a batch share theirs. The writes of
// this process queue for one writer that commits all those waiting together, one sync for the
// lot (other processes on the same file wait on the file's lock); the log is copied back into
// the file beside it.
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
    void displayNameAsync(PlayerId player, Completion<std::string> done) override;
    void setDisplayNameAsync(PlayerId player, std::string name, Completion<bool> done) override;
    void writeUserDataAsync(PlayerId player, UserData entries, std::size_t maxKeys, std::vector<WriteCondition> conditions,
                            Completion<WriteOutcome> done) override;
    std::string updateUserValue(PlayerId player, const std::string& key,
                                const std::function<std::string(const std::string&)>& change) override;
    UserData readUserData(PlayerId player) override;
    void setStatisticAsync(PlayerId player, std::string name, std::int32_t value, Completion<void> done) override;
    std::map<std::string, std::int32_t> statistics(PlayerId player) override;
    std::vector<RankedScore> leaderboard(const std::string& name, int start, int count) override;
    void lookUpAsync(const IdDigests& id, Completion<PlayerLookup> done) override;
    void logInAsync(PlayerLookup found, IdDigests id, bool create, NewSession session,
                    Completion<std::optional<PlayerLogin>> done) override;
    void sessionPlayerAsync(std::string tokenHash, std::int64_t now, Completion<std::optional<PlayerId>> done) override;
    void sessionUserDataAsync(std::string tokenHash, std::int64_t now, Completion<std::optional<UserData>> done) override;
    void sessionLeaderboardAsync(std::string tokenHash, std::int64_t now, std::string name, int start, int count,
                                 Completion<std::optional<Board>> done) override;
    void endSessionAsync(std::string tokenHash, Completion<void> done) override;

private:
    // The player of this id in a write: moved from the legacy digest, or made when asked to.
    static std::optional<PlayerLogin> resolvePlayer(SqliteConnection& connection, const IdDigests& id, bool create);
    static void logInPlayer(SqliteConnection& connection, std::optional<PlayerLogin>& login, const IdDigests& id,
                            bool create, const NewSession& session);
    // A player made in this write has no sessions yet: nothing older to end.
    static void addSession(SqliteConnection& connection, const PlayerLogin& login, const NewSession& session);
    static PlayerLookup lookUp(SqliteConnection& connection, const IdDigests& id);
    static std::optional<PlayerId> livePlayer(SqliteConnection& connection, const std::string& tokenHash, std::int64_t now);
    static UserData userDataOf(SqliteConnection& connection, PlayerId player);
    static std::vector<RankedScore> rankedRows(SqliteConnection& connection, const std::string& name, int start, int count);
    // A read answered in a lane's batch: on the connection, or with why there is none. It
    // answers its own failures.
    using LaneRead = std::function<void(SqliteConnection* connection, std::exception_ptr failure)>;
    void answerLaneReads(std::unique_ptr<SqliteConnection>& connection, std::vector<LaneRead>& batch);
    // Report what read(connection) returns, or throws, to done: before returning, in one read
    // transaction on a pooled connection; or later, from a lane.
    template <class R, class Read>
    void readInPlace(Completion<R> done, Read read);
    template <class R, class Read>
    void readInLane(Completion<R> done, Read read);
    static std::optional<std::string> storedValue(SqliteConnection& connection, PlayerId player, const std::string& key);
    static void setValue(SqliteConnection& connection, PlayerId player, const std::string& key, const std::string& value);

    std::filesystem::path file_;
    ConnectionPool<SqliteConnection> pool_;  // readers
    // Made once the file exists with its owner-only mode: its connection would create it. Before
    // the writer, which tells it of every commit until the writer has stopped.
    std::optional<SqliteCheckpointer> checkpoints_;
    // Before the writer, which hands it every commit until the writer has stopped.
    SqliteLogFlusher flushes_;
    GroupCommit<SqliteConnection> writes_;
    PlayerLogins<SqliteConnection> logins_{writes_, resolvePlayer, logInPlayer};
    // Last, so that it stops first. Its connections open at the first read, once the file is there.
    ReadLanes<SqliteConnection, LaneRead> laneReads_;
};

}  // namespace server
