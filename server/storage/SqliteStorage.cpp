#include "server/storage/SqliteStorage.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include "server/storage/SqliteLogBuffer.hpp"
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

// Sessions gained their login order later; older files get the column, their sessions order 0.
constexpr const char* kSessionOrder = R"sql(
ALTER TABLE sessions ADD COLUMN started INTEGER NOT NULL DEFAULT 0;
)sql";
constexpr const char* kSessionOrderIndex = "CREATE INDEX IF NOT EXISTS sessions_player ON sessions (player_id, started)";

// New players land on random pages of their key index: the writer keeps 8 MB of pages, so that
// most inserts find theirs in memory. Not more: a commit whose writes split index pages walks
// the whole page cache once (SQLite parks a page far past the end while it orders the new
// pages), which cost small batches more than the reads a larger cache saved.
constexpr const char* kWriterCache = "PRAGMA cache_size = -8192";

// Each write of a batch runs in a savepoint, which keeps the pages it changes as they were
// before, to undo it alone. Past 64 KB of them SQLite moves them to a temporary file: a system
// call per page and write. In memory they are dropped at each release.
constexpr const char* kWriterUndoInMemory = "PRAGMA temp_store = MEMORY";

// The writer's commits do not wait for the disk: the flusher reports them once they are on it,
// while the next batch runs. (Readers may see a batch that short while before its writers hear
// of it; nobody hears of a write before it is on the disk.)
constexpr const char* kWriterCommitsUnflushed = "PRAGMA synchronous = NORMAL";

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The file holds every player's data: only the server's user may read it. SQLite gives its WAL
// and shared-memory files the mode of the database file.
void createPrivately(const std::filesystem::path& file) {
    const int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) throw StorageError("SQLite file " + file.string() + ": cannot be created: " + std::strerror(errno));
    struct stat info {};
    if (fstat(fd, &info) == 0 && (info.st_mode & 077) != 0) fchmod(fd, info.st_mode & 0700);
    close(fd);
}

// The player kept under this digest of its id, if any.
std::optional<PlayerId> playerUnder(SqliteConnection& connection, const std::string& digest) {
    auto select = connection.statement("SELECT id FROM players WHERE id_hash = ?1");
    select.bind(1, digest);
    if (!select.step()) return std::nullopt;
    return select.integer(0);
}

PlayerSummary summaryOf(const SqliteConnection::Statement& row) {
    return {row.integer(0), row.text(1), row.integer(2)};
}

}  // namespace

SqliteStorage::SqliteStorage(std::filesystem::path file, std::size_t connections)
    : file_(std::move(file)),
      pool_([this] { return std::make_unique<SqliteConnection>(file_); }, connections),
      flushes_(file_),
      // One lane: SQLite lets one writer at a time into the file anyway.
      writes_(
          [this] {
              auto connection = std::make_unique<SqliteConnection>(file_, bufferedLogFileSystem());
              connection->execute(kWriterCommitsUnflushed);
              // The checkpointer exists by then: the first write comes after the constructor.
              connection->afterEachCommit([this](SqliteConnection& writer, int logged) {
                  checkpoints_->writerCommitted(writer, logged);
              });
              connection->execute(kWriterCache);
              connection->execute(kWriterUndoInMemory);
              return connection;
          },
          1, "BEGIN IMMEDIATE",
          [this](std::function<void(std::exception_ptr)> committed) { flushes_.afterFlush(std::move(committed)); }),
      laneReads_([this](std::unique_ptr<SqliteConnection>& connection,
                        std::vector<LaneRead>& batch) { answerLaneReads(connection, batch); },
                 // A read of the file takes microseconds: one lane out takes them all as they come.
                 std::max<std::size_t>(connections / 4, 1), 1) {
    if (file_.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        if (ec) throw StorageError("SQLite file " + file_.string() + ": cannot create its folder: " + ec.message());
    }
    // Every connection to ":memory:" would be a database of its own, the writer's too.
    if (file_ == ":memory:") throw StorageError("SQLite storage needs a file, not \":memory:\"");
    createPrivately(file_);
    auto connection = pool_.acquire();
    SqliteConnection::Transaction transaction(*connection);
    connection->execute(kSchema);
    auto hasOrder = connection->statement("SELECT COUNT(*) FROM pragma_table_info('sessions') WHERE name = 'started'");
    if (hasOrder.step() && hasOrder.integer(0) == 0) connection->execute(kSessionOrder);
    connection->execute(kSessionOrderIndex);
    transaction.commit();
    checkpoints_.emplace(file_, std::chrono::milliseconds(100), SqliteCheckpointer::Limits{});
}

void SqliteStorage::ping() {
    auto connection = pool_.acquire();
    connection->statement("SELECT 1").run();
}

PoolUse SqliteStorage::poolUse() { return pool_.use(); }

PlayerLookup SqliteStorage::lookUp(SqliteConnection& connection, const IdDigests& id) {
    auto select = connection.statement("SELECT id, id_hash = ?1 FROM players WHERE id_hash IN (?1, ?2)");
    select.bind(1, id.keyed).bind(2, id.legacy);
    PlayerLookup found;
    while (select.step()) {
        if (select.integer(1)) found.known = select.integer(0);
        else found.underLegacy = true;
    }
    return found;
}

std::optional<PlayerLogin> SqliteStorage::resolvePlayer(SqliteConnection& connection, const IdDigests& id, bool create) {
    // No RETURNING: SQLite gathers a RETURNING statement's rows in a temporary table of their
    // own, which made a sign-up's two statements take half as long again.
    if (const auto moved = id.legacy.empty() ? std::nullopt : playerUnder(connection, id.legacy)) {
        connection.statement("UPDATE players SET id_hash = ?2 WHERE id = ?1").bind(1, *moved).bind(2, id.keyed).run();
        return PlayerLogin{*moved, false};
    }
    if (create) {
        auto insert = connection.statement(
            "INSERT INTO players (id_hash, created_at) VALUES (?1, ?2) ON CONFLICT (id_hash) DO NOTHING");
        insert.bind(1, id.keyed).bind(2, unixNow());
        if (const auto made = insert.insertedRow()) return PlayerLogin{*made, true};
    }
    // Made by a write just before this one.
    if (const auto found = playerUnder(connection, id.keyed)) return PlayerLogin{*found, false};
    return std::nullopt;
}

std::optional<PlayerLogin> SqliteStorage::findPlayer(const IdDigests& id, bool create) {
    const PlayerLookup found = lookUp(*pool_.acquire(), id);
    return logins_.find(found, id, create);
}

// On a lane, like a write's session.
void SqliteStorage::lookUpAsync(const IdDigests& id, Completion<PlayerLookup> done) {
    readInLane<PlayerLookup>(std::move(done), [id](SqliteConnection& c) { return lookUp(c, id); });
}

void SqliteStorage::logInAsync(PlayerLookup found, IdDigests id, bool create, NewSession session,
                               Completion<std::optional<PlayerLogin>> done) {
    logins_.logIn(found, std::move(id), create, std::move(session), std::move(done));
}

std::optional<PlayerId> SqliteStorage::findPlayerByName(const std::string& displayName) {
    auto connection = pool_.acquire();
    auto select = connection->statement("SELECT id FROM players WHERE display_name = ?1");
    select.bind(1, displayName);
    if (!select.step()) return std::nullopt;
    return select.integer(0);
}

std::optional<PlayerSummary> SqliteStorage::player(PlayerId player) {
    auto connection = pool_.acquire();
    auto select = connection->statement("SELECT id, COALESCE(display_name, ''), created_at FROM players WHERE id = ?1");
    select.bind(1, player);
    if (!select.step()) return std::nullopt;
    return summaryOf(select);
}

std::vector<PlayerSummary> SqliteStorage::players(PlayerId after, int count) {
    auto connection = pool_.acquire();
    auto select = connection->statement(
        "SELECT id, COALESCE(display_name, ''), created_at FROM players WHERE id > ?1 ORDER BY id LIMIT ?2");
    select.bind(1, after).bind(2, std::int64_t{count});
    std::vector<PlayerSummary> out;
    while (select.step()) out.push_back(summaryOf(select));
    return out;
}

void SqliteStorage::displayNameAsync(PlayerId player, Completion<std::string> done) {
    readInPlace<std::string>(std::move(done), [player](SqliteConnection& connection) {
        auto select = connection.statement("SELECT COALESCE(display_name, '') FROM players WHERE id = ?1");
        select.bind(1, player);
        return select.step() ? select.text(0) : std::string();
    });
}

void SqliteStorage::setDisplayNameAsync(PlayerId player, std::string name, Completion<bool> done) {
    writes_.submitFor(
        static_cast<std::size_t>(player), false,
        [player, name = std::move(name)](SqliteConnection& connection, bool& changed) {
            auto update = connection.statement("UPDATE players SET display_name = ?2 WHERE id = ?1");
            changed = update.bind(1, player).bind(2, name).runUnlessDuplicate();
            return changed;
        },
        std::move(done));
}

void SqliteStorage::writeUserDataAsync(PlayerId player, UserData entries, std::size_t maxKeys,
                                       std::vector<WriteCondition> conditions, Completion<WriteOutcome> done) {
    writes_.submitFor(
        static_cast<std::size_t>(player), WriteOutcome::Written,
        [player, entries = std::move(entries), maxKeys, conditions = std::move(conditions)](SqliteConnection& connection,
                                                                                            WriteOutcome& outcome) {
            for (const WriteCondition& condition : conditions)
                if (storedValue(connection, player, condition.key).value_or("0") != condition.value) {
                    outcome = condition.otherwise;
                    return false;
                }
            for (const auto& [key, value] : entries) setValue(connection, player, key, value);
            auto count = connection.statement("SELECT COUNT(*) FROM user_data WHERE player_id = ?1");
            count.bind(1, player);
            if (count.step() && static_cast<std::size_t>(count.integer(0)) > maxKeys) {
                outcome = WriteOutcome::TooManyKeys;
                return false;
            }
            return true;
        },
        std::move(done));
}

void SqliteStorage::setValue(SqliteConnection& connection, PlayerId player, const std::string& key,
                             const std::string& value) {
    connection
        .statement("INSERT INTO user_data (player_id, key, value) VALUES (?1, ?2, ?3)"
                   " ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value")
        .bind(1, player)
        .bind(2, key)
        .bind(3, value)
        .run();
}

std::optional<std::string> SqliteStorage::storedValue(SqliteConnection& connection, PlayerId player,
                                                      const std::string& key) {
    auto select = connection.statement("SELECT value FROM user_data WHERE player_id = ?1 AND key = ?2");
    select.bind(1, player).bind(2, key);
    if (!select.step()) return std::nullopt;
    return select.text(0);
}

std::string SqliteStorage::updateUserValue(PlayerId player, const std::string& key,
                                           const std::function<std::string(const std::string&)>& change) {
    std::string value;
    writes_.run(static_cast<std::size_t>(player), [&](SqliteConnection& connection) {
        value = change(storedValue(connection, player, key).value_or(""));
        setValue(connection, player, key, value);
        return true;
    });
    return value;
}

UserData SqliteStorage::readUserData(PlayerId player) {
    auto connection = pool_.acquire();
    return userDataOf(*connection, player);
}

UserData SqliteStorage::userDataOf(SqliteConnection& connection, PlayerId player) {
    auto select = connection.statement("SELECT key, value FROM user_data WHERE player_id = ?1");
    select.bind(1, player);
    UserData data;
    while (select.step()) data.emplace(select.text(0), select.text(1));
    return data;
}

void SqliteStorage::setStatisticAsync(PlayerId player, std::string name, std::int32_t value, Completion<void> done) {
    writes_.submit(
        static_cast<std::size_t>(player),
        [player, name = std::move(name), value](SqliteConnection& connection) {
            // Writes take turns on the one lane, so the next order number cannot be handed out twice.
            auto upsert = connection.statement(
                "INSERT INTO statistics (player_id, name, value, reached)"
                " VALUES (?1, ?2, ?3, (SELECT COALESCE(MAX(reached), 0) + 1 FROM statistics))"
                " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, reached = excluded.reached"
                " WHERE statistics.value <> excluded.value");
            upsert.bind(1, player).bind(2, name).bind(3, std::int64_t{value}).run();
            return true;
        },
        std::move(done));
}

std::map<std::string, std::int32_t> SqliteStorage::statistics(PlayerId player) {
    auto connection = pool_.acquire();
    auto select = connection->statement("SELECT name, value FROM statistics WHERE player_id = ?1");
    select.bind(1, player);
    std::map<std::string, std::int32_t> out;
    while (select.step()) out.emplace(select.text(0), static_cast<std::int32_t>(select.integer(1)));
    return out;
}

std::vector<RankedScore> SqliteStorage::leaderboard(const std::string& name, int start, int count) {
    auto connection = pool_.acquire();
    return rankedRows(*connection, name, start, count);
}

std::vector<RankedScore> SqliteStorage::rankedRows(SqliteConnection& connection, const std::string& name, int start,
                                                   int count) {
    auto select = connection.statement(
        // One walk down the ranking index (it holds the player): the rows before the start are
        // skipped there before their name is looked up, and no temporary table or sort is built.
        "SELECT COALESCE((SELECT display_name FROM players WHERE id = s.player_id), ''), s.value"
        " FROM statistics s WHERE s.name = ?1 ORDER BY s.value DESC, s.reached ASC LIMIT ?2 OFFSET ?3");
    select.bind(1, name).bind(2, std::int64_t{count}).bind(3, std::int64_t{start});
    std::vector<RankedScore> rows;
    while (select.step()) rows.push_back({select.text(0), static_cast<std::int32_t>(select.integer(1))});
    return rows;
}

void SqliteStorage::logInPlayer(SqliteConnection& connection, std::optional<PlayerLogin>& login, const IdDigests& id,
                                bool create, const NewSession& session) {
    if (!login) login = resolvePlayer(connection, id, create);
    if (login) addSession(connection, *login, session);
}

void SqliteStorage::addSession(SqliteConnection& connection, const PlayerLogin& login, const NewSession& session) {
    const PlayerId player = login.id;
    connection.statement("DELETE FROM sessions WHERE expires_at <= ?1").bind(1, session.now).run();
    connection
        .statement("INSERT INTO sessions (token_hash, player_id, expires_at, started) VALUES (?1, ?2, ?3,"
                   " (SELECT COALESCE(MAX(started), 0) + 1 FROM sessions WHERE player_id = ?2))")
        .bind(1, session.tokenHash)
        .bind(2, player)
        .bind(3, session.expiresAt)
        .run();
    if (login.created) return;
    // Older than the newest maxSessions: one walk down the player's sessions in login order.
    // (Sessions of older files all began at 0; the ties are kept and expire by themselves.)
    connection
        .statement("DELETE FROM sessions WHERE player_id = ?1 AND started <"
                   " (SELECT started FROM sessions WHERE player_id = ?1 ORDER BY started DESC LIMIT 1 OFFSET ?2)")
        .bind(1, player)
        .bind(2, static_cast<std::int64_t>(std::max<std::size_t>(session.maxSessions, 1) - 1))
        .run();
}

void SqliteStorage::endSessionAsync(std::string tokenHash, Completion<void> done) {
    const std::size_t key = std::hash<std::string>{}(tokenHash);
    writes_.submit(
        key,
        [tokenHash = std::move(tokenHash)](SqliteConnection& connection) {
            connection.statement("DELETE FROM sessions WHERE token_hash = ?1").bind(1, tokenHash).run();
            return true;
        },
        std::move(done));
}

void SqliteStorage::answerLaneReads(std::unique_ptr<SqliteConnection>& connection, std::vector<LaneRead>& batch) {
    std::size_t answered = 0;
    try {
        if (!connection) connection = std::make_unique<SqliteConnection>(file_);
        // One snapshot for the batch: every write acknowledged before one of its reads was queued
        // is in it, and the log's read lock is taken once instead of once a read.
        SqliteConnection::ReadTransaction transaction(*connection);
        for (; answered < batch.size(); ++answered) batch[answered](connection.get(), nullptr);
    } catch (...) {
        connection.reset();
        for (; answered < batch.size(); ++answered) batch[answered](nullptr, std::current_exception());
    }
}

template <class R, class Read>
void SqliteStorage::readInPlace(Completion<R> done, Read read) {
    finish<R>(done, [&] {
        auto connection = pool_.acquire();
        // One read transaction for all its statements: each on its own would take and drop the
        // log's read lock, and those locks are what concurrent readers of the file queue on.
        SqliteConnection::ReadTransaction transaction(*connection);
        return read(*connection);
    });
}

template <class R, class Read>
void SqliteStorage::readInLane(Completion<R> done, Read read) {
    laneReads_.submit([done = std::move(done), read = std::move(read)](SqliteConnection* connection,
                                                                        std::exception_ptr failure) {
        if (failure) return fail<R>(done, failure);
        finish<R>(done, [&] { return read(*connection); });
    });
}

// Asked for before a write: on a lane, as the writes keep committing.
void SqliteStorage::sessionPlayerAsync(std::string tokenHash, std::int64_t now,
                                       Completion<std::optional<PlayerId>> done) {
    readInLane<std::optional<PlayerId>>(std::move(done), [tokenHash = std::move(tokenHash), now](SqliteConnection& c) {
        return livePlayer(c, tokenHash, now);
    });
}

std::optional<PlayerId> SqliteStorage::livePlayer(SqliteConnection& connection, const std::string& tokenHash,
                                                  std::int64_t now) {
    auto select = connection.statement("SELECT player_id FROM sessions WHERE token_hash = ?1 AND expires_at > ?2");
    select.bind(1, tokenHash).bind(2, now);
    if (!select.step()) return std::nullopt;
    return select.integer(0);
}

void SqliteStorage::sessionUserDataAsync(std::string tokenHash, std::int64_t now,
                                         Completion<std::optional<UserData>> done) {
    readInPlace<std::optional<UserData>>(std::move(done), [&](SqliteConnection& c) {
        const auto player = livePlayer(c, tokenHash, now);
        return player ? std::optional(userDataOf(c, *player)) : std::nullopt;
    });
}

// A board read walks its rows, up to the start limit: on a lane, so that it never holds up the
// other requests of the thread that took it.
void SqliteStorage::sessionLeaderboardAsync(std::string tokenHash, std::int64_t now, std::string name, int start,
                                            int count, Completion<std::optional<Board>> done) {
    readInLane<std::optional<Board>>(std::move(done), [tokenHash = std::move(tokenHash), now, name = std::move(name),
                                                       start, count](SqliteConnection& c) {
        const auto player = livePlayer(c, tokenHash, now);
        return player ? std::optional(rankedRows(c, name, start, count)) : std::nullopt;
    });
}

}  // namespace server
