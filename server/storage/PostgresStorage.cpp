#include "server/storage/PostgresStorage.hpp"

#include <chrono>

#include <nlohmann/json.hpp>

namespace server {
namespace {

// Several servers may start at once on an empty database; the lock makes them create the tables
// one after the other.
constexpr const char* kSchema = R"sql(
BEGIN;
SELECT pg_advisory_xact_lock(7460117);
CREATE TABLE IF NOT EXISTS players (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  id_hash TEXT NOT NULL UNIQUE,
  display_name TEXT UNIQUE,
  created_at BIGINT NOT NULL
);
CREATE TABLE IF NOT EXISTS user_data (
  player_id BIGINT NOT NULL REFERENCES players (id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player_id, key)
);
CREATE SEQUENCE IF NOT EXISTS statistic_order;
CREATE TABLE IF NOT EXISTS statistics (
  player_id BIGINT NOT NULL REFERENCES players (id),
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  reached BIGINT NOT NULL,
  PRIMARY KEY (player_id, name)
);
CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (name, value DESC, reached);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  player_id BIGINT NOT NULL REFERENCES players (id),
  expires_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions (expires_at);
COMMIT;
)sql";

constexpr const char* kUniqueViolation = "23505";

constexpr PostgresStatement kStatements[] = {
    {"create_player",
     "INSERT INTO players (id_hash, created_at) VALUES ($1, $2) ON CONFLICT (id_hash) DO NOTHING RETURNING id"},
    {"find_player", "SELECT id FROM players WHERE id_hash = $1"},
    {"display_name", "SELECT COALESCE(display_name, '') FROM players WHERE id = $1"},
    {"set_display_name", "UPDATE players SET display_name = $2 WHERE id = $1"},
    // Orders concurrent writes of one player, so the key count below is exact.
    {"lock_player", "SELECT 1 FROM players WHERE id = $1 FOR NO KEY UPDATE"},
    {"write_user_data",
     "INSERT INTO user_data (player_id, key, value) SELECT $1, key, value FROM json_each_text($2::json)"
     " ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value"},
    {"count_user_data", "SELECT COUNT(*) FROM user_data WHERE player_id = $1"},
    {"read_user_data", "SELECT key, value FROM user_data WHERE player_id = $1"},
    {"set_statistic",
     "INSERT INTO statistics (player_id, name, value, reached) VALUES ($1, $2, $3, nextval('statistic_order'))"
     " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, reached = excluded.reached"
     " WHERE statistics.value <> excluded.value"},
    {"leaderboard",
     "SELECT COALESCE(p.display_name, ''), s.value FROM statistics s JOIN players p ON p.id = s.player_id"
     " WHERE s.name = $1 ORDER BY s.value DESC, s.reached ASC LIMIT $2 OFFSET $3"},
    {"add_session",
     "WITH expired AS (DELETE FROM sessions WHERE expires_at <= $4)"
     " INSERT INTO sessions (token_hash, player_id, expires_at) VALUES ($1, $2, $3)"},
    {"session_player", "SELECT player_id FROM sessions WHERE token_hash = $1 AND expires_at > $2"},
};

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

PostgresStorage::PostgresStorage(std::string uri, std::size_t connections)
    : uri_(std::move(uri)),
      pool_([this] { return std::make_unique<PostgresConnection>(uri_, kStatements); }, connections) {
    // The statements name the tables, so the schema goes first, on a connection of its own.
    PostgresConnection(uri_, {}).execute(kSchema);
}

std::optional<PlayerLogin> PostgresStorage::findPlayer(const std::string& idHash, bool create) {
    auto connection = pool_.acquire();
    if (create) {
        const auto created = connection->run("create_player", {idHash, std::to_string(unixNow())});
        if (created.rows() == 1) return PlayerLogin{created.integer(0, 0), true};
    }
    const auto found = connection->run("find_player", {idHash});
    if (found.rows() == 0) return std::nullopt;
    return PlayerLogin{found.integer(0, 0), false};
}

std::string PostgresStorage::displayName(PlayerId player) {
    auto connection = pool_.acquire();
    const auto result = connection->run("display_name", {std::to_string(player)});
    return result.rows() ? result.text(0, 0) : std::string();
}

bool PostgresStorage::setDisplayName(PlayerId player, const std::string& name) {
    auto connection = pool_.acquire();
    return connection->runUnless(kUniqueViolation, "set_display_name", {std::to_string(player), name}).has_value();
}

bool PostgresStorage::writeUserData(PlayerId player, const UserData& entries, std::size_t maxKeys) {
    const std::string id = std::to_string(player);
    const std::string json = nlohmann::json(entries).dump();
    auto connection = pool_.acquire();
    PostgresConnection::Transaction transaction(*connection);
    connection->run("lock_player", {id});
    connection->run("write_user_data", {id, json});
    const auto count = connection->run("count_user_data", {id});
    if (static_cast<std::size_t>(count.integer(0, 0)) > maxKeys) return false;
    transaction.commit();
    return true;
}

UserData PostgresStorage::readUserData(PlayerId player) {
    auto connection = pool_.acquire();
    const auto result = connection->run("read_user_data", {std::to_string(player)});
    UserData data;
    for (int row = 0; row < result.rows(); ++row) data.emplace(result.text(row, 0), result.text(row, 1));
    return data;
}

void PostgresStorage::setStatistic(PlayerId player, const std::string& name, std::int32_t value) {
    auto connection = pool_.acquire();
    connection->run("set_statistic", {std::to_string(player), name, std::to_string(value)});
}

std::vector<RankedScore> PostgresStorage::leaderboard(const std::string& name, int start, int count) {
    auto connection = pool_.acquire();
    const auto result = connection->run("leaderboard", {name, std::to_string(count), std::to_string(start)});
    std::vector<RankedScore> rows;
    for (int row = 0; row < result.rows(); ++row)
        rows.push_back({result.text(row, 0), static_cast<std::int32_t>(result.integer(row, 1))});
    return rows;
}

void PostgresStorage::addSession(const std::string& tokenHash, PlayerId player, std::int64_t expiresAt,
                                 std::int64_t now) {
    auto connection = pool_.acquire();
    connection->run("add_session", {tokenHash, std::to_string(player), std::to_string(expiresAt), std::to_string(now)});
}

std::optional<PlayerId> PostgresStorage::sessionPlayer(const std::string& tokenHash, std::int64_t now) {
    auto connection = pool_.acquire();
    const auto result = connection->run("session_player", {tokenHash, std::to_string(now)});
    if (result.rows() == 0) return std::nullopt;
    return result.integer(0, 0);
}

}  // namespace server
