// Groups of calls streamed down an event loop's connection: each gets its own answers in the
// order sent and is a transaction of its own, a failed one fails no other and keeps nothing, the
// loop ends when nothing is out, and a lost connection fails only the groups out on it until a
// new one, opened off the loop, takes over.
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
#include "server/storage/PostgresStream.hpp"
#include "server/storage/StorageError.hpp"

namespace backend_test {
namespace {

using server::PostgresConnection;

constexpr server::PostgresStatement kStatements[] = {
    {"tenth_of", "SELECT 10 / $1::int"},
    {"slow_tenth_of", "SELECT 10 / $1::int FROM pg_sleep(0.5)"},
    {"note", "INSERT INTO notes (word) VALUES ($1) RETURNING txid_current()"},
    {"note_checked_at_commit", "INSERT INTO checked_notes (word) VALUES ($1)"},
    {"notes", "SELECT word FROM notes ORDER BY word"},
};

class PostgresStreamTest : public testing::Test {
protected:
    PostgresStreamTest() {
        PostgresConnection(database_.url(), {})
            .execute("CREATE TABLE notes (word TEXT NOT NULL);"
                     "CREATE TABLE words (word TEXT PRIMARY KEY);"
                     "INSERT INTO words VALUES ('known');"
                     // Checked only when the transaction commits.
                     "CREATE TABLE checked_notes (word TEXT NOT NULL REFERENCES words DEFERRABLE INITIALLY DEFERRED);");
    }
    std::shared_ptr<server::PostgresStream> stream() {
        return std::make_shared<server::PostgresStream>(loop_, [this] {
            ++opened_;
            return std::make_unique<PostgresConnection>(database_.url(), kStatements);
        });
    }
    // Streams the calls as one group; false when the stream would not take it. The answers
    // (texts of the first column of the first row, or "failed") land in `answers` once the loop
    // has run.
    bool submit(server::PostgresStream& stream, const std::vector<PostgresConnection::Call>& calls,
                std::optional<std::vector<std::string>>& answers) {
        auto sent = calls;
        server::Completion<server::PostgresStream::Results> done =
            [&answers](std::exception_ptr failure, server::PostgresStream::Results results) {
                answers.emplace();
                if (failure) return answers->push_back("failed");
                for (const auto& result : results) answers->push_back(result.rows() ? result.text(0, 0) : "");
            };
        const bool taken = stream.submit(sent, done);
        if (!taken) {
            EXPECT_EQ(sent.size(), calls.size()) << "left to the caller";
            EXPECT_TRUE(done) << "left to the caller";
        }
        return taken;
    }
    // Streams tenth_of(divisor) (or slow_tenth_of) alone; false when the stream would not take
    // it. The answer lands in `answer` ("failed" for a failure) once the loop has run.
    bool tenthOf(server::PostgresStream& stream, const std::string& divisor, std::optional<std::string>& answer,
                 const char* statement = "tenth_of") {
        std::vector<PostgresConnection::Call> call{{statement, {divisor}}};
        server::Completion<server::PostgresStream::Results> done =
            [&answer](std::exception_ptr failure, server::PostgresStream::Results results) {
                answer = failure ? "failed" : results.at(0).text(0, 0);
            };
        const bool taken = stream.submit(call, done);
        if (!taken) {
            EXPECT_EQ(call.at(0).parameters, std::vector<std::string>{divisor}) << "left to the caller";
            EXPECT_TRUE(done) << "left to the caller";
        }
        return taken;
    }
    std::vector<std::string> notes() {
        PostgresConnection reader(database_.url(), kStatements);
        const auto rows = reader.run("notes", {});
        std::vector<std::string> words;
        for (int row = 0; row < rows.rows(); ++row) words.push_back(rows.text(row, 0));
        return words;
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

TEST_F(PostgresStreamTest, EachReadGetsItsOwnAnswerAndAFailureFailsOnlyItself) {
    auto reads = stream();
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

TEST_F(PostgresStreamTest, AGroupIsOneTransactionThatKeepsAllOfItselfOrNothing) {
    auto groups = stream();
    using Calls = std::vector<PostgresConnection::Call>;
    struct Case {
        const char* what;
        Calls calls;
        bool fails;
    };
    const std::vector<Case> cases = {
        {"two notes", {{"note", {"a"}}, {"note", {"b"}}}, false},
        {"a failure between notes", {{"note", {"c"}}, {"tenth_of", {"0"}}, {"note", {"d"}}}, true},
        {"a failure the commit finds", {{"note", {"e"}}, {"note_checked_at_commit", {"unknown"}}}, true},
        {"what the commit allows", {{"note", {"f"}}, {"note_checked_at_commit", {"known"}}}, false},
        {"a note after the failures", {{"note", {"g"}}}, false},
    };
    std::vector<std::optional<std::vector<std::string>>> answers(cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) ASSERT_TRUE(submit(*groups, cases[i].calls, answers[i]));
    runLoop();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        ASSERT_TRUE(answers[i].has_value());
        if (cases[i].fails) {
            EXPECT_EQ(*answers[i], std::vector<std::string>{"failed"});
        } else {
            EXPECT_EQ(answers[i]->size(), cases[i].calls.size()) << "a result per call";
        }
    }
    EXPECT_EQ(answers[0]->at(0), answers[0]->at(1)) << "the calls of a group share a transaction";
    EXPECT_NE(answers[0]->at(0), answers[4]->at(0)) << "each group is a transaction of its own";
    EXPECT_EQ(notes(), (std::vector<std::string>{"a", "b", "f", "g"}));
}

TEST_F(PostgresStreamTest, AReadCountsAsOutUntilItIsAnswered) {
    auto reads = stream();
    std::vector<std::optional<std::string>> answers(40);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        ASSERT_TRUE(tenthOf(*reads, "5", answers[i]));
        EXPECT_EQ(reads->out(), i + 1);
    }
    runLoop();
    EXPECT_EQ(reads->out(), 0u);
    for (const auto& answer : answers) EXPECT_EQ(answer, "2");
}

TEST_F(PostgresStreamTest, ALostConnectionFailsTheReadsOutOnItAndANewOneTakesOver) {
    auto reads = stream();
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

TEST_F(PostgresStreamTest, ADatabaseThatCannotBeReachedLeavesEveryReadToTheCaller) {
    server::PostgresStream reads(loop_, []() -> std::unique_ptr<PostgresConnection> {
        throw server::StorageError("PostgreSQL: cannot connect");
    });
    std::optional<std::string> answer;
    EXPECT_FALSE(tenthOf(reads, "2", answer));
    runLoop();
    EXPECT_FALSE(answer.has_value());
}

}  // namespace
}  // namespace backend_test
