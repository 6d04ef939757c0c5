#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace server {

using PlayerId = std::int64_t;
using UserData = std::map<std::string, std::string>;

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

    // The player whose custom id hashes to idHash; with create, a new player when there is none
    // (two creators of the same id at once get the same player, one of them told it is new).
    virtual std::optional<PlayerLogin> findPlayer(const std::string& idHash, bool create) = 0;
    virtual std::string displayName(PlayerId player) = 0;
    // False, and nothing changed, when another player already has the name.
    virtual bool setDisplayName(PlayerId player, const std::string& name) = 0;
    // Sets the given keys and leaves the others; false, and nothing written, when the player
    // would then hold more than maxKeys keys.
    virtual bool writeUserData(PlayerId player, const UserData& entries, std::size_t maxKeys) = 0;
    virtual UserData readUserData(PlayerId player) = 0;
    // Keeps the value sent. A changed value counts as reached now: among equal values the one
    // reached first ranks higher.
    virtual void setStatistic(PlayerId player, const std::string& name, std::int32_t value) = 0;
    // Highest value first, ties by who reached the value first; rows [start, start + count).
    virtual std::vector<RankedScore> leaderboard(const std::string& name, int start, int count) = 0;
    // Adds a session and drops those expired by now.
    virtual void addSession(const std::string& tokenHash, PlayerId player, std::int64_t expiresAt,
                            std::int64_t now) = 0;
    virtual std::optional<PlayerId> sessionPlayer(const std::string& tokenHash, std::int64_t now) = 0;
};

}  // namespace server
