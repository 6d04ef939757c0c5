// Reads streamed down an event loop's connection: each gets its own answer in the order sent, a
// failed one fails no other, the loop ends when nothing is out, and a lost connection fails only
// the reads out on it until a new one, opened off the loop, takes over.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>

#include "backend/PostgresTestDatabase.hpp"
#include "server/storage/PostgresConnection.hpp"
#include "server/storage/PostgresStreamedReads.hpp"
#include "server/storage/StorageError.hpp"

namespace backend_test {
namespace {

using server::PostgresConnection;

constexpr server::PostgresStatement kStatements[] = {
    {"tenth_of", "SELECT 10 / $1::int"},
    {"slow_tenth_of", "SELECT 10 / $1::int FROM pg_sleep(0.5)"},
};

class PostgresStreamedReadsTest : public testing::Test {
protected:
    std::shared_ptr<server::PostgresStreamedReads> streamedReads() {
        return std::make_shared<server::PostgresStreamedReads>(loop_, [this] {
            ++opened_;
            return std::make_unique<PostgresConnection>(database_.url(), kStatements);
        });
    }
    // Streams tenth_of(divisor) (or slow_tenth_of); false when the reads would not take it. The
    // answer lands in `answer` ("failed" for a failure) once the loop has run.
    bool tenthOf(server::PostgresStreamedReads& reads, const std::string& divisor, std::optional<std::string>& answer,
                 const char* statement = "tenth_of") {
        std::vector<std::string> parameters{divisor};
        server::Completion<PostgresConnection::Result> done = [&answer](std::exception_ptr failure,
                                                                        PostgresConnection::Result result) {
            answer = failure ? "failed" : result.text(0, 0);
        };
        const bool taken = reads.submit(statement, parameters, done);
        if (!taken) {
            EXPECT_EQ(parameters, std::vector<std::string>{divisor}) << "left to the caller";
            EXPECT_TRUE(done) << "left to the caller";
        }
        return taken;
    }
    // Runs the loop until nothing is out; it ends by itself only when no wait is left behind.
    void runLoop() {
        loop_.restart();
        loop_.run();
    }

    PostgresTestDatabase database_;
    boost::asio::io_context loop_;
    std::atomic<int> opened_{0};
};

TEST_F(PostgresStreamedReadsTest, EachReadGetsItsOwnAnswerAndAFailureFailsOnlyItself) {
    auto reads = streamedReads();
    const std::vector<std::string> divisors = {"2", "0", "5", "x", "1", "0", "0", "10"};
    const std::vector<std::string> expected = {"5", "failed", "2", "failed", "10", "failed", "failed", "1"};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::optional<std::string>> answers(divisors.size());
        for (std::size_t i = 0; i < divisors.size(); ++i) ASSERT_TRUE(tenthOf(*reads, divisors[i], answers[i]));
        runLoop();
        for (std::size_t i = 0; i < divisors.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "round " << round << ", read " << i);
            ASSERT_TRUE(answers[i].has_value());
            EXPECT_EQ(*answers[i], expected[i]);
        }
    }
    EXPECT_EQ(opened_.load(), 1);
}

TEST_F(PostgresStreamedReadsTest, AReadCountsAsOutUntilItIsAnswered) {
    auto reads = streamedReads();
    std::vector<std::optional<std::string>> answers(40);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ASSERT_TRUE(tenthOf(*reads, "5", answers[i]));
        EXPECT_EQ(reads->out(), i + 1);
    }
    runLoop();
    EXPECT_EQ(reads->out(), 0u);
    for (const auto& answer : answers) EXPECT_EQ(answer, "2");
}

TEST_F(PostgresStreamedReadsTest, ALostConnectionFailsTheReadsOutOnItAndANewOneTakesOver) {
    auto reads = streamedReads();
    std::optional<std::string> before, lost;
    ASSERT_TRUE(tenthOf(*reads, "2", before));
    runLoop();
    ASSERT_EQ(before, "5");

    // Lost while a read is out on it.
    ASSERT_TRUE(tenthOf(*reads, "2", lost, "slow_tenth_of"));
    std::thread ending([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        database_.endConnections();
    });
    runLoop();
    ending.join();
    EXPECT_EQ(lost, "failed");

    // Meanwhile the caller reads another way; a new connection is opened off the loop.
    const auto readAgain = [&](const char* what) {
        std::optional<std::string> again;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!tenthOf(*reads, "5", again) && std::chrono::steady_clock::now() < deadline) {
            loop_.restart();
            loop_.run_for(std::chrono::milliseconds(20));
        }
        runLoop();
        EXPECT_EQ(again, "2") << what;
    };
    readAgain("after a loss with a read out");
    EXPECT_EQ(opened_.load(), 2);

    // Lost while idle: seen before the next read is sent, so that no read fails.
    database_.endConnections();
    std::optional<std::string> idle;
    EXPECT_FALSE(tenthOf(*reads, "5", idle));
    readAgain("after a loss while idle");
    EXPECT_EQ(opened_.load(), 3);
}

TEST_F(PostgresStreamedReadsTest, ADatabaseThatCannotBeReachedLeavesEveryReadToTheCaller) {
    server::PostgresStreamedReads reads(loop_, []() -> std::unique_ptr<PostgresConnection> {
        throw server::StorageError("PostgreSQL: cannot connect");
    });
    std::optional<std::string> answer;
    EXPECT_FALSE(tenthOf(reads, "2", answer));
    runLoop();
    EXPECT_FALSE(answer.has_value());
}

}  // namespace
}  // namespace backend_test
