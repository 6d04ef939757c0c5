#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/storage/Completion.hpp"
#include "server/storage/RateBuckets.hpp"

namespace boost::asio {
class io_context;
}

namespace server {

using PlayerId = std::int64_t;
using UserData = std::map<std::string, std::string>;

// A custom id as the database knows it: its keyed hash, and the plain SHA-256 that databases
// made before the key existed hold (such a player is moved to the keyed hash at its next login).
struct IdDigests {
    std::string keyed;
    std::string legacy;
};

// What a login's look-up found: the player under the keyed digest, if any, and whether a player
// is still kept under the plain one, for the login's write to move. Plain digests are no longer
// written, so a write after a look-up that found none there need not look again.
struct PlayerLookup {
    std::optional<PlayerId> known;
    bool underLegacy = false;
};

struct PlayerSummary {
    PlayerId id = 0;
    std::string displayName;
    std::int64_t createdAt = 0;  // Unix seconds
};

// Database connections of the pool: open ones, the idle among them, the most there may be.
struct PoolUse {
    std::size_t open = 0;
    std::size_t idle = 0;
    std::size_t limit = 0;
};

enum class WriteOutcome { Written, TooManyKeys, OperatorKeyChanged, ExpectedValueChanged };

// A value a user-data write depends on: nothing is written unless `key` holds `value` (a missing
// key holds "0"), and the write's outcome is then `otherwise`.
struct WriteCondition {
    std::string key;
    std::string value;
    WriteOutcome otherwise;
};

// A session a login opens: kept under its token's key (made from its digest), ended at expiresAt (Unix seconds).
// Opening it drops the sessions expired by now and the player's oldest beyond maxSessions.
struct NewSession {
    std::string tokenHash;
    std::int64_t expiresAt = 0;
    std::int64_t now = 0;
    std::size_t maxSessions = 1;
};

struct PlayerLogin {
    PlayerId id = 0;
    bool created = false;
};

struct RankedScore {
    std::string displayName;
    std::int32_t value = 0;
};

// Where players, their user data, statistics and sessions are kept. Every implementation is safe
// to call from many threads at once and runs each write as one transaction, so a write that
// returned is on disk and a failed one changed nothing. Failures throw StorageError.
// The writes a request makes come twice: the ...Async form queues the write and reports to its
// Completion once the write is on disk (or failed), so that no thread waits for the disk; the
// plain form waits for it. Either may throw before the write is queued.
class Storage {
public:
    virtual ~Storage() = default;

    // "postgresql://…" or "postgres://…" opens PostgreSQL; anything else is a SQLite file path.
    // connections read; on PostgreSQL, a quarter as many more send the sessions' reads in
    // pipelines, and writeLanes more commit the writes, each lane's waiting writes in one
    // transaction (a SQLite file has one writer).
    static std::unique_ptr<Storage> open(const std::string& location, std::size_t connections = 8,
                                         std::size_t writeLanes = 16);

    // One round trip to the database; throws StorageError when it fails.
    virtual void ping() = 0;
    virtual PoolUse poolUse() = 0;
    // Rate buckets every server process on this database shares; nothing when the database is
    // one machine's own file (its processes count apart).
    virtual RateBuckets* sharedBuckets() { return nullptr; }
    // Called on an event loop's thread before the loop runs; what it returns is dropped there
    // once the loop has ended. A storage may use it to answer, on the loop itself, the reads
    // asked for on that thread. Nothing by default.
    virtual std::shared_ptr<void> serveOnLoop(boost::asio::io_context&) { return nullptr; }

    // The player with this custom id; with create, a new player when there is none (two
    // creators of the same id at once get the same player, one of them told it is new).
    virtual std::optional<PlayerLogin> findPlayer(const IdDigests& id, bool create) = 0;
    virtual std::optional<PlayerId> findPlayerByName(const std::string& displayName) = 0;
    virtual std::optional<PlayerSummary> player(PlayerId player) = 0;
    // Players in the order they joined, from the id after `after` on.
    virtual std::vector<PlayerSummary> players(PlayerId after, int count) = 0;
    // The player's display name, "" when none (reported as the session reads are).
    virtual void displayNameAsync(PlayerId player, Completion<std::string> done) = 0;
    // False, and nothing changed, when another player already has the name.
    virtual void setDisplayNameAsync(PlayerId player, std::string name, Completion<bool> done) = 0;
    bool setDisplayName(PlayerId player, const std::string& name) {
        return awaitCompletion<bool>([&](Completion<bool> done) { setDisplayNameAsync(player, name, std::move(done)); });
    }
    // Sets the given keys and leaves the others. Nothing is written when the player would then
    // hold more than maxKeys keys, or when a condition does not hold (its outcome then, the
    // first one in order).
    virtual void writeUserDataAsync(PlayerId player, UserData entries, std::size_t maxKeys,
                                    std::vector<WriteCondition> conditions, Completion<WriteOutcome> done) = 0;
    WriteOutcome writeUserData(PlayerId player, const UserData& entries, std::size_t maxKeys,
                               const std::vector<WriteCondition>& conditions) {
        return awaitCompletion<WriteOutcome>([&](Completion<WriteOutcome> done) {
            writeUserDataAsync(player, entries, maxKeys, conditions, std::move(done));
        });
    }
    // Replaces one value by change(current value, "" when missing) in one transaction; the new
    // value. change may throw to leave it as it was.
    virtual std::string updateUserValue(PlayerId player, const std::string& key,
                                        const std::function<std::string(const std::string&)>& change) = 0;
    virtual UserData readUserData(PlayerId player) = 0;
    // Keeps the value sent. A changed value counts as reached now: among equal values the one
    // reached first ranks higher.
    virtual void setStatisticAsync(PlayerId player, std::string name, std::int32_t value, Completion<void> done) = 0;
    void setStatistic(PlayerId player, const std::string& name, std::int32_t value) {
        awaitCompletion<void>([&](Completion<void> done) { setStatisticAsync(player, name, value, std::move(done)); });
    }
    virtual std::map<std::string, std::int32_t> statistics(PlayerId player) = 0;
    // Highest value first, ties by who reached the value first; rows [start, start + count).
    virtual std::vector<RankedScore> leaderboard(const std::string& name, int start, int count) = 0;
    // A login comes in two steps, so that a caller can look the player up while it checks
    // something else: the player stored under either digest (a read), then findPlayer() and a new
    // session for the player found, in one write; `found` is what the look-up found.
    virtual void lookUpAsync(const IdDigests& id, Completion<PlayerLookup> done) = 0;
    virtual void logInAsync(PlayerLookup found, IdDigests id, bool create, NewSession session,
                            Completion<std::optional<PlayerLogin>> done) = 0;
    // Both steps, waiting for them.
    std::optional<PlayerLogin> logIn(const IdDigests& id, bool create, const NewSession& session) {
        const auto found =
            awaitCompletion<PlayerLookup>([&](Completion<PlayerLookup> done) { lookUpAsync(id, std::move(done)); });
        return awaitCompletion<std::optional<PlayerLogin>>([&](Completion<std::optional<PlayerLogin>> done) {
            logInAsync(found, id, create, session, std::move(done));
        });
    }
    // The reads of a session come twice as well: where the database is a round trip away the
    // ...Async form reports later from another thread, so that no request thread waits for it.
    // The player of a live session; nothing when it is unknown or has expired.
    virtual void sessionPlayerAsync(std::string tokenHash, std::int64_t now,
                                    Completion<std::optional<PlayerId>> done) = 0;
    std::optional<PlayerId> sessionPlayer(const std::string& tokenHash, std::int64_t now) {
        return awaitCompletion<std::optional<PlayerId>>(
            [&](Completion<std::optional<PlayerId>> done) { sessionPlayerAsync(tokenHash, now, std::move(done)); });
    }
    // readUserData() and leaderboard() for the player of a live session, found in the same read
    // (one round trip, one snapshot); nothing when the session is unknown or has expired.
    virtual void sessionUserDataAsync(std::string tokenHash, std::int64_t now,
                                      Completion<std::optional<UserData>> done) = 0;
    std::optional<UserData> sessionUserData(const std::string& tokenHash, std::int64_t now) {
        return awaitCompletion<std::optional<UserData>>(
            [&](Completion<std::optional<UserData>> done) { sessionUserDataAsync(tokenHash, now, std::move(done)); });
    }
    using Board = std::vector<RankedScore>;
    virtual void sessionLeaderboardAsync(std::string tokenHash, std::int64_t now, std::string name, int start, int count,
                                         Completion<std::optional<Board>> done) = 0;
    std::optional<Board> sessionLeaderboard(const std::string& tokenHash, std::int64_t now, const std::string& name,
                                            int start, int count) {
        return awaitCompletion<std::optional<Board>>([&](Completion<std::optional<Board>> done) {
            sessionLeaderboardAsync(tokenHash, now, name, start, count, std::move(done));
        });
    }
    virtual void endSessionAsync(std::string tokenHash, Completion<void> done) = 0;
    void endSession(const std::string& tokenHash) {
        awaitCompletion<void>([&](Completion<void> done) { endSessionAsync(tokenHash, std::move(done)); });
    }
};

}  // namespace server
