// Takes of one bucket that come while one of it is out go as one group once it is answered; each
// take hears its own count, and a group that fails fails only its own takes.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "server/storage/CoalescedTakes.hpp"

namespace {

using server::CoalescedTakes;
using server::RateBudget;

// The groups sent and not yet answered, answered by the test.
struct Database {
    struct Group {
        std::string first;
        std::vector<std::string> thens;  // "" for none
        server::Completion<std::vector<int>> done;
    };
    std::vector<Group> out;
    bool throwOnSend = false;

    CoalescedTakes::Send send() {
        return [this](const RateBudget& first, const std::vector<CoalescedTakes::Then>& thens,
                      server::Completion<std::vector<int>> done) {
            if (throwOnSend) throw std::runtime_error("no connection");
            Group group{first.bucket, {}, std::move(done)};
            for (const auto& then : thens) group.thens.push_back(then ? then->bucket : "");
            out.push_back(std::move(group));
        };
    }
    // Answers the oldest group out (what is sent meanwhile joins the end).
    void answer(std::vector<int> taken) {
        auto group = std::move(out.front());
        out.erase(out.begin());
        group.done(nullptr, std::move(taken));
    }
    void failOldest() {
        auto group = std::move(out.front());
        out.erase(out.begin());
        group.done(std::make_exception_ptr(std::runtime_error("lost")), {});
    }
};

// What a take heard: its count, or -1 for a failure; -2 until it hears.
struct Heard {
    std::vector<int> counts;
    server::Completion<int> completion() {
        const std::size_t index = counts.size();
        counts.push_back(-2);
        return [this, index](std::exception_ptr failure, int taken) { counts[index] = failure ? -1 : taken; };
    }
};

RateBudget bucket(const std::string& name) { return {name, 10, 1}; }

TEST(CoalescedTakes, TakesOfABucketOutWaitAndThenGoTogetherSortedByTheirSecondBucket) {
    Database database;
    CoalescedTakes takes(database.send());
    Heard heard;
    takes.take(bucket("address"), bucket("account-c"), heard.completion());
    takes.take(bucket("address"), bucket("account-b"), heard.completion());
    takes.take(bucket("address"), std::nullopt, heard.completion());
    takes.take(bucket("address"), bucket("account-a"), heard.completion());
    // Another bucket does not wait for this one's group.
    takes.take(bucket("other"), std::nullopt, heard.completion());
    ASSERT_EQ(database.out.size(), 2u);
    EXPECT_EQ(database.out[0].thens, std::vector<std::string>{"account-c"});
    EXPECT_EQ(database.out[1].first, "other");

    database.answer({2});
    EXPECT_EQ(heard.counts, (std::vector<int>{2, -2, -2, -2, -2}));
    ASSERT_EQ(database.out.size(), 2u);
    EXPECT_EQ(database.out[1].first, "address");
    EXPECT_EQ(database.out[1].thens, (std::vector<std::string>{"", "account-a", "account-b"}));

    database.answer({1});
    // The group's counts come in its sorted order: none, account-a, account-b.
    database.answer({1, 2, 0});
    EXPECT_EQ(heard.counts, (std::vector<int>{2, 0, 1, 2, 1}));
    EXPECT_TRUE(database.out.empty());

    // With nothing out, the next take goes at once, alone.
    takes.take(bucket("address"), std::nullopt, heard.completion());
    ASSERT_EQ(database.out.size(), 1u);
    EXPECT_EQ(database.out[0].thens, std::vector<std::string>{""});
}

TEST(CoalescedTakes, AGroupThatFailsFailsItsOwnTakesAndTheWaitingOnesStillGo) {
    struct Case {
        const char* what;
        void (*end)(Database&);
    };
    const Case cases[] = {
        {"the database fails it", [](Database& database) { database.failOldest(); }},
        {"it comes back with a count too few", [](Database& database) { database.answer({}); }},
        {"it comes back with a count too many", [](Database& database) { database.answer({1, 1}); }},
    };
    for (const Case& one : cases) {
        SCOPED_TRACE(one.what);
        Database database;
        CoalescedTakes takes(database.send());
        Heard heard;
        takes.take(bucket("address"), std::nullopt, heard.completion());
        takes.take(bucket("address"), std::nullopt, heard.completion());
        one.end(database);
        EXPECT_EQ(heard.counts, (std::vector<int>{-1, -2}));
        ASSERT_EQ(database.out.size(), 1u);
        database.answer({1});
        EXPECT_EQ(heard.counts, (std::vector<int>{-1, 1}));
    }
}

TEST(CoalescedTakes, ASendThatThrowsFailsItsGroupAndLeavesNothingOut) {
    Database database;
    CoalescedTakes takes(database.send());
    Heard heard;
    database.throwOnSend = true;
    takes.take(bucket("address"), std::nullopt, heard.completion());
    EXPECT_EQ(heard.counts, std::vector<int>{-1});
    // The bucket is not left marked as out: the next take goes.
    database.throwOnSend = false;
    takes.take(bucket("address"), std::nullopt, heard.completion());
    ASSERT_EQ(database.out.size(), 1u);
    database.answer({1});
    EXPECT_EQ(heard.counts, (std::vector<int>{-1, 1}));
}

}  // namespace
