// Writes committed by an event loop: those asked for in one turn go as one batch, one transaction,
// in the order of their keys, or as several batches of neighbouring keys down several idle
// streams when they are many; those asked for while every stream has a batch out go together in
// the next; a write is done only once its batch is committed, and a failure fails the whole batch.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "backend/PostgresTestDatabase.hpp"
#include "server/storage/PostgresConnection.hpp"
#include "server/storage/PostgresLoopWrites.hpp"
#include "server/storage/StorageError.hpp"

namespace backend_test {
namespace {

using server::PostgresConnection;

// The notes return their transaction id and serial row id, which is how the tests tell batches
// apart and see the order within one. slow_note keeps its stream busy for 0.3 seconds, and
// tenth_of fails on demand, since "0" makes it divide by zero.
constexpr server::PostgresStatement kStatements[] = {
    {"note", "INSERT INTO notes (word) VALUES ($1) RETURNING txid_current()::text, id"},
    {"slow_note", "INSERT INTO notes (word) SELECT $1 FROM pg_sleep(0.3) RETURNING txid_current()::text, id"},
    {"tenth_of", "SELECT 10 / $1::int"},
    {"notes_kept", "SELECT count(*) FROM notes"},
};

// What one write came to.
struct Written {
    bool failed = false;
    std::string transaction;
    std::int64_t row = 0;
    // Starts at -1 so that a count never taken differs from a count of zero rows.
    std::int64_t keptWhenDone = -1;  // the rows another connection saw when the write was done
};

class PostgresLoopWritesTest : public testing::Test {
protected:
    // The table must exist before the connections that use the statements. The observer has a
    // connection of its own, so it sees only rows that are already committed.
    PostgresLoopWritesTest() {
        PostgresConnection(database_.url(), {}).execute("CREATE TABLE notes (id SERIAL PRIMARY KEY, word TEXT NOT NULL)");
        observer_ = std::make_unique<PostgresConnection>(database_.url(), kStatements);
    }
    std::unique_ptr<server::PostgresLoopWrites> writes(std::size_t streams) {
        return std::make_unique<server::PostgresLoopWrites>(
            loop_, [this] { return std::make_unique<PostgresConnection>(database_.url(), kStatements); }, streams);
    }
    // Queues one write of the statement; its outcome lands in `written` once the loop has run.
    void write(server::PostgresLoopWrites& writes, std::size_t key, const char* statement, const std::string& word,
               std::optional<Written>& written) {
        // The outcome is written through a reference, so the optional must stay at its address
        // until the loop has run. A filled optional means the callback came, whether with success
        // or failure. The rows are counted right away, inside the callback, to catch what was
        // committed at the moment the write was reported done.
        writes.submit(key, {{statement, {word}}},
                      [this, &written](std::exception_ptr failure, std::span<const PostgresConnection::Result> results) {
                          written.emplace();
                          written->keptWhenDone = kept();
                          if (failure) {
                              written->failed = true;
                              return;
                          }
                          ASSERT_EQ(results.size(), 1u);
                          written->transaction = results[0].text(0, 0);
                          written->row = results[0].integer(0, 1);
                      });
    }
    std::int64_t kept() { return observer_->run("notes_kept", {}).integer(0, 0); }
    void runLoop() {
        // run() leaves the context stopped once it is out of work, and a second run() would return
        // at once without this restart.
        loop_.restart();
        loop_.run();
    }

    PostgresTestDatabase database_;
    boost::asio::io_context loop_;
    std::unique_ptr<PostgresConnection> observer_;
};

TEST_F(PostgresLoopWritesTest, WritesAskedForInOneTurnAreOneTransactionInTheOrderOfTheirKeys) {
    // Two streams are open, but five writes are few enough to stay in one batch.
    auto loopWrites = writes(2);
    ASSERT_TRUE(loopWrites->ready());
    const std::vector<std::size_t> keys = {3, 1, 2, 5, 4};
    std::vector<std::optional<Written>> written(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i)
        write(*loopWrites, keys[i], "note", std::to_string(keys[i]), written[i]);
    runLoop();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "key " << keys[i]);
        ASSERT_TRUE(written[i].has_value());
        EXPECT_FALSE(written[i]->failed);
        EXPECT_EQ(written[i]->transaction, written[0]->transaction) << "one transaction";
        // written[1] belongs to key 1, the smallest, so its row is the starting point: key 3,
        // though asked for first, must be two rows further on.
        EXPECT_EQ(written[i]->row, written[1]->row + static_cast<std::int64_t>(keys[i]) - 1) << "written in key order";
        EXPECT_EQ(written[i]->keptWhenDone, 5) << "done only once the batch is committed";
    }
}

TEST_F(PostgresLoopWritesTest, ManyWritesOfOneTurnGoDownTheIdleStreamsAsBatchesOfNeighbouringKeys) {
    auto loopWrites = writes(3);
    ASSERT_TRUE(loopWrites->ready());
    constexpr std::size_t kWrites = 20;
    std::vector<std::size_t> keys;
    // 7 and 20 share no factor, so the products modulo 20 run 0, 7, 14, 1, 8 and so on and meet
    // each key exactly once.
    for (std::size_t i = 0; i < kWrites; ++i) keys.push_back((i * 7) % kWrites);  // every key once, shuffled
    std::vector<std::optional<Written>> written(kWrites);
    for (std::size_t i = 0; i < kWrites; ++i) write(*loopWrites, keys[i], "note", std::to_string(keys[i]), written[i]);
    runLoop();

    // Key by key: which transaction wrote it, and which row.
    std::vector<const Written*> byKey(kWrites);
    for (std::size_t i = 0; i < kWrites; ++i) {
        ASSERT_TRUE(written[i].has_value());
        ASSERT_FALSE(written[i]->failed);
        byKey[keys[i]] = &*written[i];
    }
    std::vector<std::string> transactions;
    for (std::size_t key = 0; key < kWrites; ++key) {
        // Walking the keys in order, a new run starts at key 0 and wherever the transaction
        // differs from the neighbour's. Rows are compared only within a run, because batches on
        // different streams are numbered side by side.
        if (key == 0 || byKey[key]->transaction != byKey[key - 1]->transaction) {
            transactions.push_back(byKey[key]->transaction);
            continue;
        }
        EXPECT_GT(byKey[key]->row, byKey[key - 1]->row) << "key " << key << ": a batch is written in key order";
    }
    EXPECT_EQ(transactions.size(), 3u) << "one batch down each stream, each a run of neighbouring keys";
    std::sort(transactions.begin(), transactions.end());
    // std::unique finds only adjacent duplicates, hence the sort. A transaction listed twice would
    // be a batch whose keys were split by another one's: keys 0 to 4 and 10 to 12 in one batch
    // would add its id two times.
    EXPECT_EQ(std::unique(transactions.begin(), transactions.end()), transactions.end())
        << "no batch holds keys apart from each other";
    EXPECT_EQ(kept(), static_cast<std::int64_t>(kWrites));
}

TEST_F(PostgresLoopWritesTest, AFailedWriteFailsEveryWriteOfItsBatchAndNoneIsKept) {
    // With a single stream the three writes share one batch, and their keys put the failing one
    // between two that are valid.
    auto loopWrites = writes(1);
    std::optional<Written> before, failing, after, next;
    write(*loopWrites, 1, "note", "before", before);
    write(*loopWrites, 2, "tenth_of", "0", failing);
    write(*loopWrites, 3, "note", "after", after);
    runLoop();
    for (const auto* one : {&before, &failing, &after}) {
        ASSERT_TRUE(one->has_value());
        EXPECT_TRUE((*one)->failed);
    }
    // The first note was inserted before the division failed, so a count of 0 shows that it was
    // rolled back too.
    EXPECT_EQ(kept(), 0);

    write(*loopWrites, 1, "note", "next", next);
    runLoop();
    ASSERT_TRUE(next.has_value());
    EXPECT_FALSE(next->failed) << "the next batch goes on as usual";
    EXPECT_EQ(kept(), 1);
}

TEST_F(PostgresLoopWritesTest, WritesAskedForWhileEveryStreamHasABatchOutGoTogetherInTheNext) {
    auto loopWrites = writes(1);
    std::optional<Written> slow, second, third;
    write(*loopWrites, 1, "slow_note", "slow", slow);
    loop_.restart();
    loop_.poll();  // sends the first batch, which takes a while to answer
    // Holds as long as the 0.3 second sleep is still running, which keeps the only stream occupied
    // while the next two writes are queued.
    ASSERT_FALSE(slow.has_value());
    write(*loopWrites, 2, "note", "second", second);
    // Polling in between puts the second and third writes in different turns of the loop, so
    // sharing a turn cannot be why they end up in one transaction.
    loop_.poll();
    write(*loopWrites, 3, "note", "third", third);
    runLoop();
    for (const auto* one : {&slow, &second, &third}) {
        ASSERT_TRUE(one->has_value());
        EXPECT_FALSE((*one)->failed);
    }
    EXPECT_EQ(second->transaction, third->transaction) << "waited, and went together";
    EXPECT_NE(slow->transaction, second->transaction);
    // When the slow write is reported, only its own row is committed; the two waiting notes follow
    // in a later batch.
    EXPECT_EQ(slow->keptWhenDone, 1);
}

TEST_F(PostgresLoopWritesTest, WithoutADatabaseTheWritesAreNotReady) {
    // The factory throws as it would with no server to connect to. The error must not escape from
    // the constructor or from ready(), which answers false instead.
    server::PostgresLoopWrites unreachable(
        loop_, []() -> std::unique_ptr<PostgresConnection> { throw server::StorageError("PostgreSQL: cannot connect"); },
        2);
    EXPECT_FALSE(unreachable.ready());
}

}  // namespace
}  // namespace backend_test
