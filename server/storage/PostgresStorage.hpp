#pragma once
#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <string>

#include "server/storage/CoalescedTakes.hpp"
#include "server/storage/ConnectionPool.hpp"
#include "server/storage/GroupCommit.hpp"
#include "server/storage/PlayerLogins.hpp"
#include "server/storage/PostgresConnection.hpp"
#include "server/storage/PostgresReadLanes.hpp"
#include "server/storage/Storage.hpp"

namespace server {

// Storage in PostgreSQL, for many server processes sharing one database. Reads are single
// statements: a request's reads (of its session, a login's look-up and rate budgets) are streamed
// down connections of the event loop that handles it, unless that loop is busy; those of busy loops
// and those asked for elsewhere go to lanes that send the reads waiting at that moment together;
// the rest (operators) run on pooled connections; a read the lanes answer for a loop is handed
// back to it. A login or a plain user-data write asked for on an event loop is committed by that
// loop, with the loop's other logins, or its other writes for the same share of the players,
// waiting at that moment. Other writes go to lanes by player, each lane committing the writes
// waiting in it as one transaction; writers of the same player elsewhere are ordered by a row
// lock on that player.
class PostgresStorage : public Storage, public RateBuckets {
public:
    // Connects once at once (so a wrong address fails at start) and creates missing tables.
    // connections serve reads, and a quarter as many more carry the sessions' reads in pipelines;
    // each of writeLanes has one more, for its batches of writes, and each event loop sixteen more
    // (four for its reads, eight for its logins, four for its players' writes).
    PostgresStorage(std::string uri, std::size_t connections, std::size_t writeLanes);

    void ping() override;
    PoolUse poolUse() override;
    RateBuckets* sharedBuckets() override { return this; }
    // The loop streams its session reads down connections of its own.
    std::shared_ptr<void> serveOnLoop(boost::asio::io_context& loop) override;
    void takeAsync(const RateBudget& first, const std::optional<RateBudget>& then, Completion<int> done) override;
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
    static std::optional<PlayerLogin> resolvePlayer(PostgresConnection& connection, const IdDigests& id, bool create);
    // The player (resolved unless found) and its session, sent with the batch's commit.
    static void logInPlayer(PostgresConnection& connection, std::optional<PlayerLogin>& login, const IdDigests& id,
                            bool create, const NewSession& session);
    // Reports parse(result) of the prepared statement to done: from this thread's event loop when
    // it streams the read, otherwise from a read lane. firstLock: see PostgresConnection::Call.
    template <class T, class Parse>
    void readAsync(const char* statement, std::vector<std::string> parameters, Completion<T> done, Parse parse,
                   std::string firstLock = {});
    // A group of takes of one first bucket, in one statement.
    void sendTakes(const RateBudget& first, const std::vector<CoalescedTakes::Then>& thens,
                   Completion<std::vector<int>> done);
    // Drops the rate buckets that have long been full, so the table stays small.
    void sweepFullBuckets();
    // A connection of the readers (the pool, the read lanes, the loops' read streams).
    std::unique_ptr<PostgresConnection> readerConnection() const;
    // A connection of the writers (the lanes, the loops' write streams): its commits are durable.
    std::unique_ptr<PostgresConnection> writerConnection() const;

    std::string uri_;
    ConnectionPool<PostgresConnection> pool_;  // readers
    GroupCommit<PostgresConnection> writes_;
    PlayerLogins<PostgresConnection> logins_{writes_, resolvePlayer, logInPlayer};
    CoalescedTakes takes_{[this](const RateBudget& first, const std::vector<CoalescedTakes::Then>& thens,
                                 Completion<std::vector<int>> done) { sendTakes(first, thens, std::move(done)); }};
    // Last, so that it stops first: what it answers may queue writes.
    PostgresReadLanes sessionReads_;
    // When the next sweep is due, in ticks of the steady clock.
    std::atomic<std::chrono::steady_clock::rep> nextSweep_{0};
    std::mutex sweepMutex_;
    std::future<void> sweep_;  // waited for before the pool closes
};

}  // namespace server
