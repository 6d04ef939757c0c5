#include "server/storage/SqliteStorage.hpp"

#include <chrono>
#include <system_error>

#include "server/storage/StorageError.hpp"

namespace server {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
  id INTEGER PRIMARY KEY,
  id_hash TEXT NOT NULL UNIQUE,
  display_name TEXT UNIQUE,
  created_at INTEGER NOT NULL
);
CREATE TABLE IF NOT EXISTS user_data (
  player_id INTEGER NOT NULL REFERENCES players (id),
  key TEXT NOT NULL,
  value TEXT NOT NULL,
  PRIMARY KEY (player_id, key)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS statistics (
  player_id INTEGER NOT NULL REFERENCES players (id),
  name TEXT NOT NULL,
  value INTEGER NOT NULL,
  reached INTEGER NOT NULL,
  PRIMARY KEY (player_id, name)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS statistics_rank ON statistics (name, value DESC, reached);
CREATE INDEX IF NOT EXISTS statistics_order ON statistics (reached);
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  player_id INTEGER NOT NULL REFERENCES players (id),
  expires_at INTEGER NOT NULL
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions (expires_at);
)sql";

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

SqliteStorage::SqliteStorage(std::filesystem::path file, std::size_t connections)
    : file_(std::move(file)),
      pool_([this] { return std::make_unique<SqliteConnection>(file_); }, connections) {
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) throw StorageError("SQLite file " + file_.string() + ": cannot create its folder: " + ec.message());
    }
    auto connection = pool_.acquire();
    std::lock_guard lock(writer_);
    SqliteConnection::Transaction transaction(*connection);
    connection->execute(kSchema);
    transaction.commit();
}

std::optional<PlayerLogin> SqliteStorage::findPlayer(const std::string& idHash, bool create) {
    auto connection = pool_.acquire();
    if (create) {
        std::lock_guard lock(writer_);
        auto insert = connection->statement(
            "INSERT INTO players (id_hash, created_at) VALUES (?1, ?2) ON CONFLICT (id_hash) DO NOTHING RETURNING id");
        insert.bind(1, idHash).bind(2, unixNow());
        if (insert.step()) return PlayerLogin{insert.integer(0), true};
    }
    auto select = connection->statement("SELECT id FROM players WHERE id_hash = ?1");
    select.bind(1, idHash);
    if (!select.step()) return std::nullopt;
    return PlayerLogin{select.integer(0), false};
}

std::string SqliteStorage::displayName(PlayerId player) {
    auto connection = pool_.acquire();
    auto select = connection->statement("SELECT COALESCE(display_name, '') FROM players WHERE id = ?1");
    select.bind(1, player);
    return select.step() ? select.text(0) : std::string();
}

bool SqliteStorage::setDisplayName(PlayerId player, const std::string& name) {
    auto connection = pool_.acquire();
    std::lock_guard lock(writer_);
    auto update = connection->statement("UPDATE players SET display_name = ?2 WHERE id = ?1");
    return update.bind(1, player).bind(2, name).runUnlessDuplicate();
}

bool SqliteStorage::writeUserData(PlayerId player, const UserData& entries, std::size_t maxKeys) {
    auto connection = pool_.acquire();
    std::lock_guard lock(writer_);
    SqliteConnection::Transaction transaction(*connection);
    for (const auto& [key, value] : entries) {
        auto upsert = connection->statement(
            "INSERT INTO user_data (player_id, key, value) VALUES (?1, ?2, ?3)"
            " ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value");
        upsert.bind(1, player).bind(2, key).bind(3, value).run();
    }
    std::int64_t keys = 0;
    {
        auto count = connection->statement("SELECT COUNT(*) FROM user_data WHERE player_id = ?1");
        count.bind(1, player);
        if (count.step()) keys = count.integer(0);
    }
    if (static_cast<std::size_t>(keys) > maxKeys) return false;
    transaction.commit();
    return true;
}

UserData SqliteStorage::readUserData(PlayerId player) {
    auto connection = pool_.acquire();
    auto select = connection->statement("SELECT key, value FROM user_data WHERE player_id = ?1");
    select.bind(1, player);
    UserData data;
    while (select.step()) data.emplace(select.text(0), select.text(1));
    return data;
}

void SqliteStorage::setStatistic(PlayerId player, const std::string& name, std::int32_t value) {
    auto connection = pool_.acquire();
    std::lock_guard lock(writer_);
    // Writers take turns, so the next order number cannot be handed out twice.
    auto upsert = connection->statement(
        "INSERT INTO statistics (player_id, name, value, reached)"
        " VALUES (?1, ?2, ?3, (SELECT COALESCE(MAX(reached), 0) + 1 FROM statistics))"
        " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, reached = excluded.reached"
        " WHERE statistics.value <> excluded.value");
    upsert.bind(1, player).bind(2, name).bind(3, std::int64_t{value}).run();
}

std::vector<RankedScore> SqliteStorage::leaderboard(const std::string& name, int start, int count) {
    auto connection = pool_.acquire();
    auto select = connection->statement(
        "SELECT COALESCE(p.display_name, ''), s.value FROM statistics s JOIN players p ON p.id = s.player_id"
        " WHERE s.name = ?1 ORDER BY s.value DESC, s.reached ASC LIMIT ?2 OFFSET ?3");
    select.bind(1, name).bind(2, std::int64_t{count}).bind(3, std::int64_t{start});
    std::vector<RankedScore> rows;
    while (select.step()) rows.push_back({select.text(0), static_cast<std::int32_t>(select.integer(1))});
    return rows;
}

void SqliteStorage::addSession(const std::string& tokenHash, PlayerId player, std::int64_t expiresAt,
                               std::int64_t now) {
    auto connection = pool_.acquire();
    std::lock_guard lock(writer_);
    SqliteConnection::Transaction transaction(*connection);
    connection->statement("DELETE FROM sessions WHERE expires_at <= ?1").bind(1, now).run();
    connection->statement("INSERT INTO sessions (token_hash, player_id, expires_at) VALUES (?1, ?2, ?3)")
        .bind(1, tokenHash)
        .bind(2, player)
        .bind(3, expiresAt)
        .run();
    transaction.commit();
}

std::optional<PlayerId> SqliteStorage::sessionPlayer(const std::string& tokenHash, std::int64_t now) {
    auto connection = pool_.acquire();
    auto select = connection->statement("SELECT player_id FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
    select.bind(1, tokenHash).bind(2, now);
    if (!select.step()) return std::nullopt;
    return select.integer(0);
}

}  // namespace server
