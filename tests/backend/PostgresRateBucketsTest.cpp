// Rate budgets in PostgreSQL taken in turn: the second bucket gives a token only when the first
// had one, so a refusal of the first costs the second nothing; takes of many buckets at once
// never wait for each other in a circle.
#include <gtest/gtest.h>

#include <future>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "backend/PostgresTestDatabase.hpp"
#include "server/storage/PostgresStorage.hpp"

namespace backend_test {
namespace {

struct Take {
    const char* first;
    const char* then;  // nullptr: the first alone
    int taken;
};

struct Case {
    const char* what;
    std::vector<Take> takes;
};

// Bucket names give their burst: "a1" holds one token, "b3" three; none refills.
server::RateBudget budget(const char* name) { return {name, double(name[1] - '0'), 0}; }

TEST(PostgresRateBuckets, TheSecondBucketGivesATokenOnlyWhenTheFirstHadOne) {
    const std::vector<Case> cases = {
        {"both until the second is spent, then the first",
         {{"a2", "b1", 2}, {"a2", "b1", 1}, {"a2", "b1", 0}, {"b1", nullptr, 0}}},
        {"a spent first leaves the second alone",
         {{"a1", "b3", 2}, {"a1", "b3", 0}, {"a1", "b3", 0}, {"b3", nullptr, 1}, {"b3", nullptr, 1}, {"b3", nullptr, 0}}},
        {"the first alone", {{"a1", nullptr, 1}, {"a1", nullptr, 0}}},
    };
    for (const auto& one : cases) {
        SCOPED_TRACE(one.what);
        PostgresTestDatabase database;
        server::PostgresStorage storage(database.url(), 2, 1);
        for (std::size_t i = 0; i < one.takes.size(); ++i) {
            const Take& take = one.takes[i];
            const auto then = take.then ? std::optional(budget(take.then)) : std::nullopt;
            const int taken = server::awaitCompletion<int>(
                [&](server::Completion<int> done) { storage.takeAsync(budget(take.first), then, std::move(done)); });
            EXPECT_EQ(taken, take.taken) << "take " << i;
        }
    }
}

TEST(PostgresRateBuckets, TakesAskedForAtOnceSpendEachTokenOnce) {
    PostgresTestDatabase database;
    server::PostgresStorage storage(database.url(), 2, 1);
    // Five tokens at the address for twenty takes, asked for without waiting, so that most go
    // together; the accounts hold one token each, and two pairs of takes share one.
    constexpr int kTakes = 20;
    std::vector<std::future<int>> answers;
    for (int i = 0; i < kTakes; ++i) {
        auto answer = std::make_shared<std::promise<int>>();
        answers.push_back(answer->get_future());
        const auto account = "account:" + std::to_string(i < 4 ? i / 2 : i);
        storage.takeAsync({"address", 5, 0}, server::RateBudget{account, 1, 0},
                          [answer](std::exception_ptr failure, int taken) { answer->set_value(failure ? -1 : taken); });
    }
    std::vector<int> heard(4);  // how many takes heard 0, 1, 2, or failed (last)
    for (auto& answer : answers) {
        const int taken = answer.get();
        ++heard[taken < 0 ? 3 : taken];
    }
    EXPECT_EQ(heard[3], 0);
    EXPECT_EQ(heard[0], kTakes - 5);
    EXPECT_EQ(heard[1] + heard[2], 5);
    // What they took is gone from the buckets.
    const int left = server::awaitCompletion<int>(
        [&](server::Completion<int> done) { storage.takeAsync({"address", 5, 0}, std::nullopt, std::move(done)); });
    EXPECT_EQ(left, 0);
    int accountsLeft = 0;
    for (int i = 0; i < kTakes; ++i)
        accountsLeft += server::awaitCompletion<int>([&](server::Completion<int> done) {
            storage.takeAsync({"account:" + std::to_string(i), 1, 0}, std::nullopt, std::move(done));
        });
    EXPECT_EQ(accountsLeft, kTakes - heard[2]);
}

TEST(PostgresRateBuckets, TakesOfManyBucketsAtOnceNeverWaitForEachOtherInACircle) {
    PostgresTestDatabase database;
    server::PostgresStorage storage(database.url(), 8, 1);
    // Off an event loop the takes go to the read lanes, which send those waiting together: a few
    // addresses and accounts, met in every order.
    constexpr int kThreads = 8, kTakes = 150;
    std::vector<std::future<int>> failures;
    for (int t = 0; t < kThreads; ++t)
        failures.push_back(std::async(std::launch::async, [&storage, t] {
            std::mt19937 pick(t);
            std::vector<std::future<int>> answers;
            for (int i = 0; i < kTakes; ++i) {
                const auto address = "address:" + std::to_string(pick() % 4);
                const auto account = "account:" + std::to_string(pick() % 6);
                auto answer = std::make_shared<std::promise<int>>();
                answers.push_back(answer->get_future());
                storage.takeAsync({address, 1e9, 0}, server::RateBudget{account, 1e9, 0},
                                  [answer](std::exception_ptr failure, int taken) { answer->set_value(failure ? -1 : taken); });
            }
            int failed = 0;
            for (auto& answer : answers) failed += answer.get() == 2 ? 0 : 1;
            return failed;
        }));
    for (auto& failed : failures) EXPECT_EQ(failed.get(), 0);
}

}  // namespace
}  // namespace backend_test
