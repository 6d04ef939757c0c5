#include "server/storage/PostgresStorage.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <span>

#include <boost/asio/execution/outstanding_work.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/prefer.hpp>
#include <nlohmann/json.hpp>

#include "server/storage/PostgresLoopWrites.hpp"
#include "server/storage/PostgresStream.hpp"
#include "server/storage/StorageError.hpp"

namespace server {
namespace {

// Connections each event loop streams its reads down, and the reads one takes at once: a few
// share a write, and a backend answers them one after another.
constexpr std::size_t kStreamsPerLoop = 4;
constexpr std::size_t kReadsPerStream = 4;
// Connections each event loop commits its logins down: one batch out on each, and the logins
// asked for meanwhile wait to go together. A backend runs its batch's statements one after
// another, so under load many smaller batches answer sooner than a few large ones.
constexpr std::size_t kWriteStreamsPerLoop = 8;
// Connections each event loop commits its players' writes down, each for a share of the players:
// every batch locks the players it writes, so batches of different shares never wait for each
// other, and one share's wait only for that share's batch on another loop.
constexpr std::size_t kPlayerWriteStreamsPerLoop = 4;
// A loop with this many reads out is busy enough that the lanes' threads read for it, and spare
// it the sending and receiving.
constexpr std::size_t kBusyLoopReads = 16;

// Hands the result of a group of one call on.
struct OnlyResult {
    Completion<PostgresConnection::Result> done;
    void operator()(std::exception_ptr failure, PostgresStream::Results results) const {
        if (!failure && results.size() != 1)
            failure = std::make_exception_ptr(StorageError("PostgreSQL: a streamed read had no result"));
        if (failure) return fail<PostgresConnection::Result>(done, failure);
        done(nullptr, std::move(results.front()));
    }
};

// The event loop running on this thread: whose storage it reads and writes, down which
// connections, and how many of its reads the lanes have.
struct LoopStreams {
    const PostgresStorage* storage = nullptr;
    boost::asio::io_context* loop = nullptr;
    std::array<std::shared_ptr<PostgresStream>, kStreamsPerLoop> reads;
    std::shared_ptr<PostgresLoopWrites> writes;
    std::array<std::shared_ptr<PostgresLoopWrites>, kPlayerWriteStreamsPerLoop> playerWrites;
    std::shared_ptr<std::atomic<std::size_t>> inLanes;

    PostgresLoopWrites& writesOf(PlayerId player) const {
        return *playerWrites[static_cast<std::size_t>(player) % playerWrites.size()];
    }

    // False, with parameters and done left to the caller, when the loop is busy or has no
    // connection.
    bool read(const char* statement, std::vector<std::string>& parameters,
              Completion<PostgresConnection::Result>& done) {
        std::size_t out = *inLanes;
        for (const auto& stream : reads) out += stream->out();
        if (out >= kBusyLoopReads) return false;
        std::vector<PostgresConnection::Call> call{{statement, std::move(parameters)}};
        Completion<PostgresStream::Results> streamed = OnlyResult{std::move(done)};
        for (const auto& stream : reads)
            if (stream->out() < kReadsPerStream && stream->submit(call, streamed)) return true;
        parameters = std::move(call.front().parameters);
        done = std::move(streamed.target<OnlyResult>()->done);
        return false;
    }
    // done, counted among the loop's reads until a lane answers it, and then called back on the
    // loop: what follows the read (a write hanging on it, the answer) goes on there, and the
    // loop does not end before it.
    Completion<PostgresConnection::Result> answeredOnLoop(Completion<PostgresConnection::Result> done) const {
        ++*inLanes;
        auto home = answeredHere<PostgresConnection::Result>(std::move(done));
        return [inLanes = inLanes, home = std::move(home)](std::exception_ptr failure, PostgresConnection::Result result) {
            --*inLanes;
            home(failure, std::move(result));
        };
    }
    // done, called back on the loop from whatever thread answers; the loop does not end before.
    template <class T>
    Completion<T> answeredHere(Completion<T> done) const {
        return [home = boost::asio::prefer(loop->get_executor(), boost::asio::execution::outstanding_work.tracked),
                done = std::move(done)](std::exception_ptr failure, T result) {
            boost::asio::post(home, [done, failure, result = std::move(result)]() mutable {
                done(failure, std::move(result));
            });
        };
    }
};
thread_local LoopStreams tLoop;

// Several servers may start at once on an empty database; the lock makes them create the tables
// one after the other.
constexpr const char* kSchema = R"sql(
BEGIN;
-- Tables and indexes already there are the usual case: no notice of each at every start.
SET LOCAL client_min_messages TO warning;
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
-- Holds the player too, so the rows before a leaderboard's start are skipped in the index alone;
-- it replaces the ranking index of older databases.
CREATE INDEX IF NOT EXISTS statistics_rank_players ON statistics (name, value DESC, reached) INCLUDE (player_id);
DROP INDEX IF EXISTS statistics_rank;
CREATE TABLE IF NOT EXISTS sessions (
  token_hash TEXT PRIMARY KEY,
  player_id BIGINT NOT NULL REFERENCES players (id),
  expires_at BIGINT NOT NULL
);
CREATE INDEX IF NOT EXISTS sessions_expiry ON sessions (expires_at);
CREATE SEQUENCE IF NOT EXISTS session_order;
ALTER TABLE sessions ADD COLUMN IF NOT EXISTS started BIGINT NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS sessions_player ON sessions (player_id, started);
CREATE TABLE IF NOT EXISTS rate_limits (
  bucket TEXT PRIMARY KEY,
  tokens DOUBLE PRECISION NOT NULL,
  updated DOUBLE PRECISION NOT NULL
);
-- Takes up to `wanted` tokens from a bucket, full when new, and says how many it took. The row
-- is locked before the clock is read, so a taker that waited for it never refills from the past.
-- The database's clock is the one clock that all server processes share.
CREATE OR REPLACE FUNCTION take_rate_tokens(wanted_bucket TEXT, burst FLOAT8, per_second FLOAT8, wanted INTEGER)
RETURNS INTEGER LANGUAGE plpgsql AS $$
DECLARE
  held FLOAT8;
  since FLOAT8;
  moment FLOAT8;
  available FLOAT8;
  taken INTEGER;
BEGIN
  LOOP
    SELECT tokens, updated INTO held, since FROM rate_limits WHERE bucket = wanted_bucket FOR UPDATE;
    IF FOUND THEN
      moment := extract(epoch from clock_timestamp());
      available := LEAST(burst, held + GREATEST(moment - since, 0) * per_second);
      taken := LEAST(wanted, floor(available));
      IF taken > 0 THEN
        UPDATE rate_limits SET tokens = available - taken, updated = moment WHERE bucket = wanted_bucket;
      END IF;
      RETURN taken;
    END IF;
    taken := LEAST(wanted, floor(burst));
    INSERT INTO rate_limits (bucket, tokens, updated)
    VALUES (wanted_bucket, burst - taken, extract(epoch from clock_timestamp()))
    ON CONFLICT (bucket) DO NOTHING;
    -- Made by another taker meanwhile: take from the row it made.
    IF FOUND THEN
      RETURN taken;
    END IF;
  END LOOP;
END
$$;
COMMIT;
)sql";

constexpr const char* kUniqueViolation = "23505";

constexpr PostgresStatement kStatements[] = {
    {"create_player",
     "INSERT INTO players (id_hash, created_at) VALUES ($1, $2) ON CONFLICT (id_hash) DO NOTHING RETURNING id"},
    {"find_player", "SELECT id FROM players WHERE id_hash = $1"},
    {"look_up_player", "SELECT id, id_hash = $1 FROM players WHERE id_hash IN ($1, $2)"},
    {"rekey_player", "UPDATE players SET id_hash = $2 WHERE id_hash = $1 RETURNING id"},
    {"find_player_by_name", "SELECT id FROM players WHERE display_name = $1"},
    {"player", "SELECT id, COALESCE(display_name, ''), created_at FROM players WHERE id = $1"},
    {"players", "SELECT id, COALESCE(display_name, ''), created_at FROM players WHERE id > $1 ORDER BY id LIMIT $2"},
    {"stored_value", "SELECT value FROM user_data WHERE player_id = $1 AND key = $2"},
    {"set_value",
     "INSERT INTO user_data (player_id, key, value) VALUES ($1, $2, $3)"
     " ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value"},
    {"statistics", "SELECT name, value FROM statistics WHERE player_id = $1"},
    {"end_session", "DELETE FROM sessions WHERE token_hash = $1"},
    // A token from bucket $1 for each of the $4 takes of a group while it has one, and for each
    // that got one, a token from its own bucket when it has one (the takes of $5, in their
    // order); how many each took, a row each. One statement, so that concurrent takers from any
    // process never both spend the last token.
    {"take_tokens",
     "WITH first AS MATERIALIZED (SELECT take_rate_tokens($1, $2::float8, $3::float8, $4::integer) AS taken)"
     " SELECT CASE WHEN t.i > f.taken THEN 0"
     "  WHEN t.take->>'bucket' IS NULL THEN 1"
     "  ELSE 1 + take_rate_tokens(t.take->>'bucket', (t.take->>'burst')::float8, (t.take->>'perSecond')::float8, 1) END"
     " FROM first f, json_array_elements($5::json) WITH ORDINALITY AS t(take, i) ORDER BY t.i"},
    {"forget_full_buckets", "DELETE FROM rate_limits WHERE updated < extract(epoch from clock_timestamp()) - $1::float8"},
    {"display_name", "SELECT COALESCE(display_name, '') FROM players WHERE id = $1"},
    {"set_display_name", "UPDATE players SET display_name = $2 WHERE id = $1"},
    // Orders concurrent writes of one player, so the key count below is exact.
    {"lock_player", "SELECT 1 FROM players WHERE id = $1 FOR NO KEY UPDATE"},
    // Writes nothing when the player would end up with more than $3 keys; whether it wrote.
    {"write_user_data",
     "WITH incoming AS (SELECT key, value FROM json_each_text($2::json)),"
     " room AS (SELECT COUNT(*) <= $3::bigint AS fits"
     "  FROM (SELECT key FROM user_data WHERE player_id = $1 UNION SELECT key FROM incoming) AS keys),"
     " written AS (INSERT INTO user_data (player_id, key, value) SELECT $1, key, value FROM incoming"
     "  WHERE (SELECT fits FROM room) ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value)"
     " SELECT fits FROM room"},
    {"read_user_data", "SELECT key, value FROM user_data WHERE player_id = $1"},
    {"set_statistic",
     "INSERT INTO statistics (player_id, name, value, reached) VALUES ($1, $2, $3, nextval('statistic_order'))"
     " ON CONFLICT (player_id, name) DO UPDATE SET value = excluded.value, reached = excluded.reached"
     " WHERE statistics.value <> excluded.value"},
    // One walk down the ranking index (it holds the player): the rows before the start are
    // skipped there before their name is looked up, and the rows come out in the index's order.
    {"leaderboard",
     "SELECT COALESCE((SELECT display_name FROM players WHERE id = s.player_id), ''), s.value"
     " FROM statistics s WHERE s.name = $1 ORDER BY s.value DESC, s.reached ASC LIMIT $2 OFFSET $3"},
    // The same reads for the player of a live session, in one round trip. No row: no session;
    // a row of nulls: the session holds but there is nothing to read.
    {"session_user_data",
     "SELECT d.key, d.value FROM sessions s LEFT JOIN user_data d ON d.player_id = s.player_id"
     " WHERE s.token_hash = $1 AND s.expires_at > $2"},
    {"session_leaderboard",
     "SELECT r.display_name, r.value FROM sessions me LEFT JOIN LATERAL"
     " (SELECT COALESCE((SELECT display_name FROM players WHERE id = s.player_id), '') AS display_name,"
     "   s.value, s.reached FROM statistics s WHERE s.name = $3"
     "   ORDER BY s.value DESC, s.reached ASC LIMIT $4 OFFSET $5) r ON true"
     " WHERE me.token_hash = $1 AND me.expires_at > $2 ORDER BY r.value DESC, r.reached ASC"},
    {"session_player", "SELECT player_id FROM sessions WHERE token_hash = $1 AND expires_at > $2"},
    // A session for the player the digest names (found, moved or made by the statements before it
    // in the round trip); nothing when there is none.
    {"add_session",
     "WITH expired AS (DELETE FROM sessions WHERE expires_at <= $4)"
     " INSERT INTO sessions (token_hash, player_id, expires_at, started)"
     " SELECT $1, id, $3, nextval('session_order') FROM players WHERE id_hash = $2"},
    // That player's sessions older than the newest $2 + 1: one walk down them in login order.
    // (Sessions of older databases all began at 0; the ties are kept and expire by themselves.)
    {"trim_sessions",
     "WITH p AS (SELECT id FROM players WHERE id_hash = $1)"
     " DELETE FROM sessions WHERE player_id = (SELECT id FROM p) AND started <"
     " (SELECT started FROM sessions WHERE player_id = (SELECT id FROM p) ORDER BY started DESC LIMIT 1 OFFSET $2)"},
};

// What write_user_data answered.
WriteOutcome writeOutcome(const PostgresConnection::Result& wrote) {
    return wrote.rows() == 1 && wrote.text(0, 0) == "t" ? WriteOutcome::Written : WriteOutcome::TooManyKeys;
}

// What a stored_value read found, or `missing`.
std::string storedOr(const PostgresConnection::Result& stored, const char* missing) {
    return stored.rows() == 0 ? std::string(missing) : stored.text(0, 0);
}

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// The player a look-up by digest or by name found, if any.
std::optional<PlayerId> playerFound(const PostgresConnection::Result& found) {
    if (found.rows() == 0) return std::nullopt;
    return found.integer(0, 0);
}

// Finding, moving (when there is a plain digest to move from) or making a player in one round
// trip: once a statement has found it, the ones after it change nothing.
std::vector<PostgresConnection::Call> resolveCalls(const IdDigests& id, bool create) {
    std::vector<PostgresConnection::Call> calls;
    if (!id.legacy.empty()) calls.push_back({"rekey_player", {id.legacy, id.keyed}});
    if (create) calls.push_back({"create_player", {id.keyed, std::to_string(unixNow())}});
    calls.push_back({"find_player", {id.keyed}});
    return calls;
}

// Who the results of resolveCalls (the first of `results`) for these digests found.
std::optional<PlayerLogin> resolvedPlayer(std::span<const PostgresConnection::Result> results, const IdDigests& id,
                                          bool create) {
    std::size_t next = 0;
    if (!id.legacy.empty()) {
        const auto& moved = results[next++];
        if (moved.rows() == 1) return PlayerLogin{moved.integer(0, 0), false};
    }
    if (create) {
        const auto& made = results[next++];
        if (made.rows() == 1) return PlayerLogin{made.integer(0, 0), true};
    }
    // Made by another write just before this one.
    const auto& found = results[next];
    if (found.rows() == 1) return PlayerLogin{found.integer(0, 0), false};
    return std::nullopt;
}

// What a look-up by both digests found.
PlayerLookup lookedUp(const PostgresConnection::Result& rows) {
    PlayerLookup found;
    for (int row = 0; row < rows.rows(); ++row) {
        if (rows.text(row, 1) == "t") found.known = rows.integer(row, 0);
        else found.underLegacy = true;
    }
    return found;
}

// A login's statements: the player's (resolved unless found) and its new session's. The trim
// finds nothing to end for a player made here.
std::vector<PostgresConnection::Call> loginCalls(bool found, const IdDigests& id, bool create,
                                                 const NewSession& session) {
    auto calls = found ? std::vector<PostgresConnection::Call>{} : resolveCalls(id, create);
    calls.push_back({"add_session",
                     {session.tokenHash, id.keyed, std::to_string(session.expiresAt), std::to_string(session.now)}});
    calls.push_back(
        {"trim_sessions", {id.keyed, std::to_string(std::max<std::size_t>(session.maxSessions, 1) - 1)}});
    return calls;
}

}  // namespace

PostgresStorage::PostgresStorage(std::string uri, std::size_t connections, std::size_t writeLanes)
    : uri_(std::move(uri)),
      pool_([this] { return readerConnection(); }, connections),
      writes_([this] { return writerConnection(); }, writeLanes, "BEGIN"),
      // Pipelined, a few connections carry what many would one read at a time.
      sessionReads_([this] { return readerConnection(); }, (connections + 3) / 4) {
    // The statements name the tables, so the schema goes first, on a connection of its own.
    PostgresConnection(uri_, {}).execute(kSchema);
}

std::unique_ptr<PostgresConnection> PostgresStorage::writerConnection() const {
    return std::make_unique<PostgresConnection>(uri_, kStatements);
}

std::unique_ptr<PostgresConnection> PostgresStorage::readerConnection() const {
    auto connection = std::make_unique<PostgresConnection>(uri_, kStatements);
    // Readers write only rate budgets: a budget lost with a crash costs nothing, so their commits
    // do not wait for the disk (every login of one address updates one row, and a flush each
    // would queue them all behind it).
    connection->execute("SET synchronous_commit TO off");
    return connection;
}

void PostgresStorage::ping() {
    auto connection = pool_.acquire();
    connection->execute("SELECT 1");
}

PoolUse PostgresStorage::poolUse() { return pool_.use(); }

void PostgresStorage::takeAsync(const RateBudget& first, const std::optional<RateBudget>& then, Completion<int> done) {
    // A sweep scans the whole table, which holds a bucket for every account that logged in: once
    // a minute is plenty for buckets that have been full for a day.
    constexpr auto kSweepEvery = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::minutes(1));
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    auto due = nextSweep_.load(std::memory_order_relaxed);
    if (now >= due && nextSweep_.compare_exchange_strong(due, now + kSweepEvery.count())) sweepFullBuckets();
    // A group may be answered on another loop: the answer comes back to this one.
    if (tLoop.storage == this) done = tLoop.answeredHere<int>(std::move(done));
    takes_.take(first, then, std::move(done));
}

void PostgresStorage::sendTakes(const RateBudget& first, const std::vector<CoalescedTakes::Then>& thens,
                                Completion<std::vector<int>> done) {
    auto seconds = nlohmann::json::array();
    for (const auto& then : thens)
        seconds.push_back(then ? nlohmann::json{{"bucket", then->bucket}, {"burst", then->burst}, {"perSecond", then->perSecond}}
                               : nlohmann::json());
    // One statement: one round trip, streamed with the loop's reads.
    readAsync<std::vector<int>>(
        "take_tokens",
        {first.bucket, std::to_string(first.burst), std::to_string(first.perSecond), std::to_string(thens.size()),
         seconds.dump()},
        std::move(done),
        [](const PostgresConnection::Result& result) {
            std::vector<int> taken;
            for (int row = 0; row < result.rows(); ++row) taken.push_back(static_cast<int>(result.integer(row, 0)));
            return taken;
        },
        first.bucket);
}

void PostgresStorage::sweepFullBuckets() {
    // It scans the whole table, so it runs on a pooled connection of a thread of its own rather
    // than hold up the reads streamed behind it; one at a time.
    std::lock_guard lock(sweepMutex_);
    if (sweep_.valid() && sweep_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    sweep_ = std::async(std::launch::async, [this] {
        constexpr double kIdleSeconds = 24 * 60 * 60;
        try {
            pool_.acquire()->run("forget_full_buckets", {std::to_string(kIdleSeconds)});
        } catch (const StorageError&) {
            // The next sweep tries again.
        }
    });
}

void PostgresStorage::lookUpAsync(const IdDigests& id, Completion<PlayerLookup> done) {
    // Streamed like a session's reads.
    readAsync<PlayerLookup>("look_up_player", {id.keyed, id.legacy}, std::move(done), lookedUp);
}

std::optional<PlayerLogin> PostgresStorage::resolvePlayer(PostgresConnection& connection, const IdDigests& id,
                                                          bool create) {
    return resolvedPlayer(connection.runAll(resolveCalls(id, create)), id, create);
}

void PostgresStorage::logInPlayer(PostgresConnection& connection, std::optional<PlayerLogin>& login, const IdDigests& id,
                                  bool create, const NewSession& session) {
    // Nothing here hangs on an answer, so the statements go with the batch's commit: the logins
    // of a batch share one round trip.
    const bool found = login.has_value();
    // login and id live with the write, which the lane keeps until the batch is done.
    connection.runSoon(loginCalls(found, id, create, session),
                       [&login, &id, found, create](std::vector<PostgresConnection::Result> results) {
                           if (!found) login = resolvedPlayer(results, id, create);
                       });
}

std::optional<PlayerLogin> PostgresStorage::findPlayer(const IdDigests& id, bool create) {
    // On the pool: a caller that may wait must not wait for an event loop's read.
    const auto found = lookedUp(pool_.acquire()->run("look_up_player", {id.keyed, id.legacy}));
    return logins_.find(found, id, create);
}

void PostgresStorage::logInAsync(PlayerLookup found, IdDigests id, bool create, NewSession session,
                                 Completion<std::optional<PlayerLogin>> done) {
    // On an event loop of this storage, committed by the loop itself.
    if (tLoop.storage == this && tLoop.writes->ready()) {
        const std::size_t key = std::hash<std::string>{}(id.keyed);
        auto resolving = PlayerLogins<PostgresConnection>::toResolve(found, std::move(id));
        auto calls = loginCalls(found.known.has_value(), resolving, create, session);
        return tLoop.writes->submit(
            key, std::move(calls),
            [known = found.known, resolving = std::move(resolving), create, done = std::move(done)](
                std::exception_ptr failure, std::span<const PostgresConnection::Result> results) {
                if (failure) return fail<std::optional<PlayerLogin>>(done, failure);
                done(nullptr, known ? PlayerLogin{*known, false} : resolvedPlayer(results, resolving, create));
            });
    }
    logins_.logIn(found, std::move(id), create, std::move(session), std::move(done));
}

std::optional<PlayerId> PostgresStorage::findPlayerByName(const std::string& displayName) {
    return playerFound(pool_.acquire()->run("find_player_by_name", {displayName}));
}

std::optional<PlayerSummary> PostgresStorage::player(PlayerId player) {
    auto connection = pool_.acquire();
    const auto result = connection->run("player", {std::to_string(player)});
    if (result.rows() == 0) return std::nullopt;
    return PlayerSummary{result.integer(0, 0), result.text(0, 1), result.integer(0, 2)};
}

std::vector<PlayerSummary> PostgresStorage::players(PlayerId after, int count) {
    auto connection = pool_.acquire();
    const auto result = connection->run("players", {std::to_string(after), std::to_string(count)});
    std::vector<PlayerSummary> out;
    for (int row = 0; row < result.rows(); ++row)
        out.push_back({result.integer(row, 0), result.text(row, 1), result.integer(row, 2)});
    return out;
}

std::shared_ptr<void> PostgresStorage::serveOnLoop(boost::asio::io_context& loop) {
    LoopStreams streams{this, &loop, {}, {}, {}, std::make_shared<std::atomic<std::size_t>>(0)};
    for (auto& stream : streams.reads)
        stream = std::make_shared<PostgresStream>(loop, [this] { return readerConnection(); });
    streams.writes = std::make_shared<PostgresLoopWrites>(loop, [this] { return writerConnection(); }, kWriteStreamsPerLoop);
    for (auto& writes : streams.playerWrites)
        writes = std::make_shared<PostgresLoopWrites>(loop, [this] { return writerConnection(); }, 1);
    tLoop = std::move(streams);
    return std::shared_ptr<void>(nullptr, [](void*) { tLoop = {}; });
}

template <class T, class Parse>
void PostgresStorage::readAsync(const char* statement, std::vector<std::string> parameters, Completion<T> done,
                                Parse parse, std::string firstLock) {
    auto answer = chain<T, PostgresConnection::Result>(std::move(done), std::move(parse));
    // On an event loop of this storage, down the loop's own connections unless it is busy.
    if (tLoop.storage == this) {
        if (tLoop.read(statement, parameters, answer)) return;
        answer = tLoop.answeredOnLoop(std::move(answer));
    }
    sessionReads_.submit({statement, std::move(parameters), std::move(firstLock)}, std::move(answer));
}

// Asked for after a login's commit, by the loop or the lane that made it: streamed or pipelined,
// so that a lane goes on to its next batch at once.
void PostgresStorage::displayNameAsync(PlayerId player, Completion<std::string> done) {
    readAsync<std::string>("display_name", {std::to_string(player)}, std::move(done),
                            [](const PostgresConnection::Result& result) {
                                return result.rows() ? result.text(0, 0) : std::string();
                            });
}

void PostgresStorage::setDisplayNameAsync(PlayerId player, std::string name, Completion<bool> done) {
    writes_.submitFor(
        static_cast<std::size_t>(player), false,
        [id = std::to_string(player), name = std::move(name)](PostgresConnection& connection, bool& changed) {
            changed = connection.runUnless(kUniqueViolation, "set_display_name", {id, name}).has_value();
            return changed;
        },
        std::move(done));
}

void PostgresStorage::writeUserDataAsync(PlayerId player, UserData entries, std::size_t maxKeys,
                                         std::vector<WriteCondition> conditions, Completion<WriteOutcome> done) {
    const std::string id = std::to_string(player);
    // The write itself keeps to the key limit, so nothing hangs on its answer: unless values must
    // be read first, it goes with the batch's commit, on an event loop by the loop itself.
    PostgresConnection::Call write{"write_user_data", {id, nlohmann::json(entries).dump(), std::to_string(maxKeys)}};
    if (conditions.empty() && tLoop.storage == this) {
        PostgresLoopWrites& loopWrites = tLoop.writesOf(player);
        if (loopWrites.ready()) {
            return loopWrites.submit(
                static_cast<std::size_t>(player), {{"lock_player", {id}}, std::move(write)},
                [done = std::move(done)](std::exception_ptr failure,
                                         std::span<const PostgresConnection::Result> results) {
                    if (failure) return fail<WriteOutcome>(done, failure);
                    done(nullptr, writeOutcome(results.back()));
                });
        }
    }
    writes_.submitFor(
        static_cast<std::size_t>(player), WriteOutcome::Written,
        [id, write = std::move(write), conditions = std::move(conditions)](PostgresConnection& connection,
                                                                           WriteOutcome& outcome) {
            std::vector<PostgresConnection::Call> calls = {{"lock_player", {id}}};
            if (!conditions.empty()) {
                // The values the write hangs on are read in one round trip, under the lock.
                for (const WriteCondition& condition : conditions) calls.push_back({"stored_value", {id, condition.key}});
                const auto stored = connection.runAll(calls);
                for (std::size_t i = 0; i < conditions.size(); ++i) {
                    if (storedOr(stored[i + 1], "0") != conditions[i].value) {
                        outcome = conditions[i].otherwise;
                        return false;
                    }
                }
                calls.clear();
            }
            // outcome lives with the write, which the lane keeps until the commit.
            calls.push_back(write);
            connection.runSoon(std::move(calls), [&outcome](std::vector<PostgresConnection::Result> results) {
                outcome = writeOutcome(results.back());
            });
            return true;
        },
        std::move(done));
}

std::string PostgresStorage::updateUserValue(PlayerId player, const std::string& key,
                                             const std::function<std::string(const std::string&)>& change) {
    const std::string id = std::to_string(player);
    std::string value;
    writes_.run(static_cast<std::size_t>(player), [&](PostgresConnection& connection) {
        const std::vector<PostgresConnection::Call> calls = {{"lock_player", {id}}, {"stored_value", {id, key}}};
        value = change(storedOr(connection.runAll(calls).back(), ""));
        connection.run("set_value", {id, key, value});
        return true;
    });
    return value;
}

UserData PostgresStorage::readUserData(PlayerId player) {
    auto connection = pool_.acquire();
    const auto result = connection->run("read_user_data", {std::to_string(player)});
    UserData data;
    for (int row = 0; row < result.rows(); ++row) data.emplace(result.text(row, 0), result.text(row, 1));
    return data;
}

void PostgresStorage::setStatisticAsync(PlayerId player, std::string name, std::int32_t value, Completion<void> done) {
    writes_.submit(
        static_cast<std::size_t>(player),
        [id = std::to_string(player), name = std::move(name), value = std::to_string(value)](
            PostgresConnection& connection) {
            connection.run("set_statistic", {id, name, value});
            return true;
        },
        std::move(done));
}

std::map<std::string, std::int32_t> PostgresStorage::statistics(PlayerId player) {
    auto connection = pool_.acquire();
    const auto result = connection->run("statistics", {std::to_string(player)});
    std::map<std::string, std::int32_t> out;
    for (int row = 0; row < result.rows(); ++row)
        out.emplace(result.text(row, 0), static_cast<std::int32_t>(result.integer(row, 1)));
    return out;
}

std::vector<RankedScore> PostgresStorage::leaderboard(const std::string& name, int start, int count) {
    auto connection = pool_.acquire();
    const auto result = connection->run("leaderboard", {name, std::to_string(count), std::to_string(start)});
    std::vector<RankedScore> rows;
    for (int row = 0; row < result.rows(); ++row)
        rows.push_back({result.text(row, 0), static_cast<std::int32_t>(result.integer(row, 1))});
    return rows;
}

void PostgresStorage::endSessionAsync(std::string tokenHash, Completion<void> done) {
    const std::size_t key = std::hash<std::string>{}(tokenHash);
    writes_.submit(
        key,
        [tokenHash = std::move(tokenHash)](PostgresConnection& connection) {
            connection.run("end_session", {tokenHash});
            return true;
        },
        std::move(done));
}

void PostgresStorage::sessionUserDataAsync(std::string tokenHash, std::int64_t now,
                                           Completion<std::optional<UserData>> done) {
    readAsync<std::optional<UserData>>(
        "session_user_data", {std::move(tokenHash), std::to_string(now)}, std::move(done),
        [](const PostgresConnection::Result& result) -> std::optional<UserData> {
            if (result.rows() == 0) return std::nullopt;  // no live session
            UserData data;
            for (int row = 0; row < result.rows(); ++row)
                if (!result.isNull(row, 0)) data.emplace(result.text(row, 0), result.text(row, 1));
            return data;
        });
}

void PostgresStorage::sessionLeaderboardAsync(std::string tokenHash, std::int64_t now, std::string name, int start,
                                              int count, Completion<std::optional<Board>> done) {
    readAsync<std::optional<Board>>(
        "session_leaderboard",
        {std::move(tokenHash), std::to_string(now), std::move(name), std::to_string(count), std::to_string(start)},
        std::move(done), [](const PostgresConnection::Result& result) -> std::optional<Board> {
            if (result.rows() == 0) return std::nullopt;  // no live session
            Board rows;
            for (int row = 0; row < result.rows(); ++row)
                if (!result.isNull(row, 1))
                    rows.push_back({result.text(row, 0), static_cast<std::int32_t>(result.integer(row, 1))});
            return rows;
        });
}

void PostgresStorage::sessionPlayerAsync(std::string tokenHash, std::int64_t now,
                                         Completion<std::optional<PlayerId>> done) {
    readAsync<std::optional<PlayerId>>(
        "session_player", {std::move(tokenHash), std::to_string(now)}, std::move(done),
        [](const PostgresConnection::Result& result) -> std::optional<PlayerId> {
            if (result.rows() == 0) return std::nullopt;
            return result.integer(0, 0);
        });
}

}  // namespace server
