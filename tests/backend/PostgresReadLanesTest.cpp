// Reads sent together in one pipeline: every read gets its own answer or its own failure, from
// however many threads they come, and a lost connection costs only the reads that were on it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>
#include <vector>

#include "backend/PostgresTestDatabase.hpp"
#include "server/storage/PostgresConnection.hpp"
#include "server/storage/PostgresReadLanes.hpp"
#include "server/storage/StorageError.hpp"

namespace backend_test {
namespace {

using server::PostgresConnection;

// Integer division gives every divisor a predictable answer and two ways to fail: "0" divides by
// zero and "x" does not cast to int. The slow variant keeps a read busy on the server for half a
// second, long enough to cut its connection.
constexpr server::PostgresStatement kStatements[] = {
    {"tenth_of", "SELECT 10 / $1::int"},
    {"backend", "SELECT pg_backend_pid()"},
    {"slow_tenth_of", "SELECT 10 / $1::int FROM pg_sleep(0.5)"},
};

// Counters to take row locks on, for the calls that write.
constexpr server::PostgresStatement kCounterStatements[] = {
    {"tenth_of", "SELECT 10 / $1::int"},
    {"bump", "UPDATE counters SET n = n + 1 WHERE id = $1::int RETURNING txid_current()::text"},
    {"bump_later", "UPDATE counters SET n = n + 1 FROM pg_sleep(0.3) WHERE id = $1::int RETURNING txid_current()::text"},
    {"count", "SELECT n FROM counters WHERE id = $1::int"},
};

// One connection runs all the cases in turn, so a case that left it in a failed state would also
// spoil the ones after it. In the second case "2" gives 10 / 2 = 5, "0" fails, and "5" must still
// give 2.
TEST(PostgresPipeline, EachCallGetsItsOwnAnswerAndAFailureFailsOnlyItsCall) {
    PostgresTestDatabase database;
    PostgresConnection connection(database.url(), kStatements);
    struct Case {
        std::vector<std::string> divisors;
        std::vector<const char*> expected;  // nullptr: that call fails
    };
    const Case cases[] = {
        {{"2", "5", "1"}, {"5", "2", "10"}},
        {{"2", "0", "5"}, {"5", nullptr, "2"}},               // the call after a failure is sent again
        {{"0", "x", "0", "1"}, {nullptr, nullptr, nullptr, "10"}},  // failures one after the other
        {{"3"}, {"3"}},
    };
    for (const auto& c : cases) {
        std::vector<PostgresConnection::Call> calls;
        for (const auto& divisor : c.divisors) calls.push_back({"tenth_of", {divisor}});
        const auto outcomes = connection.runTogether(calls);
        ASSERT_EQ(outcomes.size(), calls.size());
        for (std::size_t i = 0; i < outcomes.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "call " << i << " of " << c.divisors.size());
            if (c.expected[i]) {
                // Asserted rather than expected, because the result is only worth reading when the
                // call did not fail.
                ASSERT_FALSE(outcomes[i].failure);
                EXPECT_EQ(outcomes[i].result.text(0, 0), c.expected[i]);
            } else {
                EXPECT_THROW(std::rethrow_exception(outcomes[i].failure), server::StorageError);
            }
        }
        EXPECT_TRUE(connection.usable()) << "out of the pipeline and of any transaction";
    }
    // After all the batches, a call made on its own must still work on the same connection: 10 /
    // 10 = 1.
    EXPECT_EQ(connection.run("tenth_of", {"10"}).text(0, 0), "1");
}

// The third member of a call names the row it locks first, and neighbouring writes share a
// transaction only when these names are equal. Each write returns its transaction id, so comparing
// the returned texts shows which writes were committed together.
TEST(PostgresPipeline, AWriteEndsItsTransactionUnlessTheNextLocksTheSameRowFirst) {
    PostgresTestDatabase database;
    // The table is made on a temporary connection, closed at the end of this statement, before the
    // two connections under test open.
    PostgresConnection(database.url(), {})
        .execute("CREATE TABLE counters (id INT PRIMARY KEY, n INT NOT NULL); INSERT INTO counters VALUES (1, 0), (2, 0)");
    PostgresConnection one(database.url(), kCounterStatements), other(database.url(), kCounterStatements);

    // Sent at once on two connections, each locking the counters in the other order.
    const std::vector<PostgresConnection::Call> forward = {{"bump", {"1"}, "1"}, {"bump_later", {"2"}, "2"}};
    // If each batch were one transaction, one would hold row 1 and want row 2 while the other held
    // row 2 and wanted row 1. PostgreSQL would end that deadlock by failing one of them. The sleep
    // in bump_later makes the two batches overlap long enough for this to show.
    const std::vector<PostgresConnection::Call> backward = {{"bump", {"2"}, "2"}, {"bump_later", {"1"}, "1"}};
    auto sideways = std::async(std::launch::async, [&] { return other.runTogether(backward); });
    const auto outcomes = one.runTogether(forward);
    for (const auto& outcome : outcomes) EXPECT_FALSE(outcome.failure) << "none waited for the other";
    for (const auto& outcome : sideways.get()) EXPECT_FALSE(outcome.failure) << "none waited for the other";
    ASSERT_FALSE(outcomes[0].failure || outcomes[1].failure);
    EXPECT_NE(outcomes[0].result.text(0, 0), outcomes[1].result.text(0, 0)) << "transactions of their own";

    // Writes that lock one row first share a transaction; a read between ends it.
    const std::vector<PostgresConnection::Call> shared = {
        {"bump", {"1"}, "1"}, {"bump", {"2"}, "1"}, {"tenth_of", {"5"}}, {"bump", {"2"}, "1"}};
    // The second call updates row 2 but names row 1, as the first does, so the two share a
    // transaction. The last names row 1 as well, yet gets another transaction because the read
    // stands before it.
    const auto together = one.runTogether(shared);
    for (const auto& outcome : together) ASSERT_FALSE(outcome.failure);
    EXPECT_EQ(together[0].result.text(0, 0), together[1].result.text(0, 0));
    EXPECT_NE(together[1].result.text(0, 0), together[3].result.text(0, 0));

    // A failure keeps what the writes before it wrote, and the write after it is sent again.
    const std::vector<PostgresConnection::Call> failing = {
        {"bump", {"1"}, "1"}, {"tenth_of", {"0"}}, {"bump", {"1"}, "1"}, {"tenth_of", {"5"}}};
    // The division by zero at index 1 must undo neither the bump before it nor stop the one after
    // it; the counts below prove that both were kept.
    const auto failed = one.runTogether(failing);
    EXPECT_FALSE(failed[0].failure);
    EXPECT_TRUE(failed[1].failure);
    EXPECT_FALSE(failed[2].failure);
    ASSERT_FALSE(failed[3].failure);
    EXPECT_EQ(failed[3].result.text(0, 0), "2");
    EXPECT_TRUE(one.usable());
    // Counter 1 was bumped once by each crossing batch, once by the shared batch and twice by the
    // failing one: 1 + 1 + 1 + 2 = 5. Counter 2 got 1 + 1 from the crossing batches and 2 from the
    // shared one, so 4. A write sent twice and kept twice would raise these sums.
    EXPECT_EQ(one.run("count", {"1"}).text(0, 0), "5");
    EXPECT_EQ(one.run("count", {"2"}).text(0, 0), "4");
}

// The server ends the connection before anything is sent, so each call must carry its own failure
// instead of runTogether throwing for the whole batch.
TEST(PostgresPipeline, ALostConnectionFailsEveryCallAndIsNotUsable) {
    PostgresTestDatabase database;
    PostgresConnection connection(database.url(), kStatements);
    database.endConnections();
    const std::vector<PostgresConnection::Call> calls = {{"tenth_of", {"1"}}, {"tenth_of", {"2"}}};
    const auto outcomes = connection.runTogether(calls);
    for (const auto& outcome : outcomes) EXPECT_THROW(std::rethrow_exception(outcome.failure), server::StorageError);
    EXPECT_FALSE(connection.usable());
}

class PostgresReadLanesTest : public testing::Test {
protected:
    // Submits tenth_of(divisor) (or slow_tenth_of) and hands back its answer, "failed" for a failure.
    std::future<std::string> tenthOf(server::PostgresReadLanes& lanes, const std::string& divisor,
                                     const char* statement = "tenth_of") {
        // Held by the callback as well, so the promise outlives this function until the read is
        // answered. It can be set only once: a second answer to the same read would throw.
        auto answer = std::make_shared<std::promise<std::string>>();
        auto future = answer->get_future();
        lanes.submit({statement, {divisor}}, [answer](std::exception_ptr failure, PostgresConnection::Result result) {
            answer->set_value(failure ? "failed" : result.text(0, 0));
        });
        return future;
    }
    // The factory captures the fixture, so lanes built from it must be gone before the fixture is;
    // the tests keep them as locals. Counting the calls shows when a lane connected anew.
    server::PostgresReadLanes::Factory factory() {
        return [this] {
            ++opened_;
            return std::make_unique<PostgresConnection>(database_.url(), kStatements);
        };
    }

    PostgresTestDatabase database_;
    std::atomic<int> opened_{0};
};

TEST_F(PostgresReadLanesTest, ReadsFromManyThreadsEachGetTheirOwnAnswer) {
    server::PostgresReadLanes lanes(factory(), 3);
    constexpr int kThreads = 8, kReads = 300;
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::vector<std::pair<int, std::future<std::string>>> answers;
            for (int i = 0; i < kReads; ++i) {
                // Thread 0 asks for 0, 1, 2 and so on up to 6, then starts over; thread 1 begins
                // at 300 % 7 = 6. Neighbouring reads thus expect different answers, and a swapped
                // one is noticed.
                const int divisor = (t * kReads + i) % 7;  // 0 now and then: that read alone fails
                answers.emplace_back(divisor, tenthOf(lanes, std::to_string(divisor)));
            }
            for (auto& [divisor, answer] : answers)
                if (answer.get() != (divisor == 0 ? "failed" : std::to_string(10 / divisor))) ++wrong;
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(wrong.load(), 0);
    // Failed divisions must not cost a lane its connection. Fewer than three is fine, since a lane
    // need not have connected.
    EXPECT_LE(opened_.load(), 3) << "a lane keeps its connection";
}

// Leaving the inner block destroys the lanes while reads may still be waiting. The zero wait then
// checks that the destructor returned only after each had been answered.
TEST_F(PostgresReadLanesTest, StoppingAnswersEveryReadStillQueued) {
    std::vector<std::future<std::string>> answers;
    {
        server::PostgresReadLanes lanes(factory(), 2);
        for (int i = 1; i <= 200; ++i) answers.push_back(tenthOf(lanes, std::to_string(i % 10 + 1)));
    }
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ASSERT_EQ(answers[i].wait_for(std::chrono::seconds(0)), std::future_status::ready) << "read " << i;
        // Index i holds read i + 1, so index 0 divided by 2 and expects 5, while index 8 divided
        // by 10 and expects 1. The divisor is never 0.
        EXPECT_EQ(answers[i].get(), std::to_string(10 / ((i + 1) % 10 + 1)));
    }
}

// With a single lane, consecutive reads must use the same connection, so the count of opened ones
// tells exactly when it was replaced.
TEST_F(PostgresReadLanesTest, ALaneConnectsAgainAfterItsConnectionWasLost) {
    server::PostgresReadLanes lanes(factory(), 1);
    ASSERT_EQ(tenthOf(lanes, "2").get(), "5");
    auto lost = tenthOf(lanes, "2", "slow_tenth_of");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // out on the lane's connection
    database_.endConnections();
    EXPECT_EQ(lost.get(), "failed") << "the read on the lost connection";
    EXPECT_EQ(tenthOf(lanes, "5").get(), "2") << "the next read, on a new connection";
    EXPECT_EQ(opened_.load(), 2);
    // Lost while idle: seen before the next batch is sent, so that no read fails.
    database_.endConnections();
    EXPECT_EQ(tenthOf(lanes, "5").get(), "2");
    EXPECT_EQ(opened_.load(), 3);
}

}  // namespace
}  // namespace backend_test
