#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "server/storage/RateBuckets.hpp"

namespace server {

using PlayerId = std::int64_t;
using UserData = std::map<std::string, std::string>;

// A custom id as the database knows it: its keyed hash, and the plain SHA-256 that databases
// made before the key existed hold (such a player is moved to the keyed hash at its next login).
struct IdDigests {
    std::string keyed;
    std::string legacy;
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

// A session a login opens: kept by its token's digest, ended at expiresAt (Unix seconds).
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
class Storage {
public:
    virtual ~Storage() = default;

    // "postgresql://…" or "postgres://…" opens PostgreSQL; anything else is a SQLite file path.
    static std::unique_ptr<Storage> open(const std::string& location, std::size_t connections = 8);

    // One round trip to the database; throws StorageError when it fails.
    virtual void ping() = 0;
    virtual PoolUse poolUse() = 0;
    // Rate buckets every server process on this database shares; nothing when the database is
    // one machine's own file (its processes count apart).
    virtual RateBuckets* sharedBuckets() { return nullptr; }

    // The player with this custom id; with create, a new player when there is none (two
    // creators of the same id at once get the same player, one of them told it is new).
    virtual std::optional<PlayerLogin> findPlayer(const IdDigests& id, bool create) = 0;
    virtual std::optional<PlayerId> findPlayerByName(const std::string& displayName) = 0;
    virtual std::optional<PlayerSummary> player(PlayerId player) = 0;
    // Players in the order they joined, from the id after `after` on.
    virtual std::vector<PlayerSummary> players(PlayerId after, int count) = 0;
    virtual std::string displayName(PlayerId player) = 0;
    // False, and nothing changed, when another player already has the name.
    virtual bool setDisplayName(PlayerId player, const std::string& name) = 0;
    // Sets the given keys and leaves the others. Nothing is written when the player would then
    // hold more than maxKeys keys, or when a condition does not hold (its outcome then, the
    // first one in order).
    virtual WriteOutcome writeUserData(PlayerId player, const UserData& entries, std::size_t maxKeys,
                                       const std::vector<WriteCondition>& conditions) = 0;
    // Replaces one value by change(current value, "" when missing) in one transaction; the new
    // value. change may throw to leave it as it was.
    virtual std::string updateUserValue(PlayerId player, const std::string& key,
                                        const std::function<std::string(const std::string&)>& change) = 0;
    virtual UserData readUserData(PlayerId player) = 0;
    // Keeps the value sent. A changed value counts as reached now: among equal values the one
    // reached first ranks higher.
    virtual void setStatistic(PlayerId player, const std::string& name, std::int32_t value) = 0;
    virtual std::map<std::string, std::int32_t> statistics(PlayerId player) = 0;
    // Highest value first, ties by who reached the value first; rows [start, start + count).
    virtual std::vector<RankedScore> leaderboard(const std::string& name, int start, int count) = 0;
    // findPlayer() and a new session for the player found, in one write.
    virtual std::optional<PlayerLogin> logIn(const IdDigests& id, bool create, const NewSession& session) = 0;
    virtual std::optional<PlayerId> sessionPlayer(const std::string& tokenHash, std::int64_t now) = 0;
    virtual void endSession(const std::string& tokenHash) = 0;
};

}  // namespace server
