#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "server/storage/Completion.hpp"

namespace {

using server::Completion;

struct Outcome {
    std::exception_ptr failure;
    std::string value;
};

// A completion that keeps what it was told.
Completion<std::string> keepIn(Outcome& outcome) {
    return [&outcome](std::exception_ptr failure, std::string value) { outcome = {failure, std::move(value)}; };
}

TEST(Completion, ChainTurnsTheResultOrPassesTheFailureOn) {
    struct Case {
        const char* name;
        bool stepFails;
        bool thenThrows;
        const char* value;  // nullptr: a failure is expected
    };
    const Case cases[] = {
        {"the step's result, turned", false, false, "7!"},
        {"the step failed", true, false, nullptr},
        {"turning the result threw", false, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Outcome outcome;
        const bool thenThrows = c.thenThrows;
        auto step = server::chain<std::string, int>(keepIn(outcome), [thenThrows](int value) {
            if (thenThrows) throw std::runtime_error("cannot turn it");
            return std::to_string(value) + "!";
        });
        step(c.stepFails ? std::make_exception_ptr(std::runtime_error("the disk is full")) : nullptr, 7);
        if (c.value) {
            EXPECT_FALSE(outcome.failure);
            EXPECT_EQ(outcome.value, c.value);
        } else {
            ASSERT_TRUE(outcome.failure);
            EXPECT_THROW(std::rethrow_exception(outcome.failure), std::runtime_error);
        }
    }
}

TEST(Completion, ChainFromAStepWithoutAResult) {
    Outcome outcome;
    auto step = server::chain<std::string, void>(keepIn(outcome), [] { return std::string("done"); });
    step(nullptr);
    EXPECT_FALSE(outcome.failure);
    EXPECT_EQ(outcome.value, "done");
}

TEST(Completion, AwaitGivesTheResultOrThrowsTheFailure) {
    EXPECT_EQ(server::awaitCompletion<int>([](Completion<int> done) { done(nullptr, 5); }), 5);
    EXPECT_THROW(server::awaitCompletion<int>([](Completion<int> done) {
                     done(std::make_exception_ptr(std::out_of_range("no such row")), 0);
                 }),
                 std::out_of_range);
    // What the start throws before it hands the completion on comes out as it is.
    EXPECT_THROW(server::awaitCompletion<void>([](Completion<void>) { throw std::invalid_argument("refused"); }),
                 std::invalid_argument);
}

TEST(Completion, AwaitWaitsForACompletionFromAnotherThread) {
    std::thread finisher;
    const std::string value = server::awaitCompletion<std::string>([&](Completion<std::string> done) {
        finisher = std::thread([done] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            done(nullptr, "late");
        });
    });
    finisher.join();
    EXPECT_EQ(value, "late");
}

TEST(Completion, BothWaitsForTwoStepsAndPassesTheFirstFailureOn) {
    using Pair = std::pair<int, std::string>;
    enum class Step { Answers, Fails, Throws };
    struct Case {
        const char* name;
        Step a, b;
        const char* failure;  // nullptr: both results are expected
    };
    const Case cases[] = {
        {"both answer", Step::Answers, Step::Answers, nullptr},
        {"the first fails", Step::Fails, Step::Answers, "a failed"},
        {"the second fails", Step::Answers, Step::Fails, "b failed"},
        {"both fail: the first to answer counts", Step::Fails, Step::Fails, "a failed"},
        {"a start throws", Step::Throws, Step::Answers, "a threw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int reports = 0;
        std::exception_ptr failure;
        Pair result;
        server::both<int, std::string>(
            [&](Completion<int> done) {
                if (c.a == Step::Throws) throw std::runtime_error("a threw");
                if (c.a == Step::Fails) return done(std::make_exception_ptr(std::runtime_error("a failed")), 0);
                done(nullptr, 4);
            },
            [&](Completion<std::string> done) {
                if (c.b == Step::Fails) return done(std::make_exception_ptr(std::runtime_error("b failed")), "");
                done(nullptr, "egg");
            },
            Completion<Pair>([&](std::exception_ptr f, Pair value) {
                ++reports;
                failure = f;
                result = std::move(value);
            }));
        EXPECT_EQ(reports, 1);
        if (!c.failure) {
            EXPECT_FALSE(failure);
            EXPECT_EQ(result, (Pair{4, "egg"}));
            continue;
        }
        ASSERT_TRUE(failure);
        try {
            std::rethrow_exception(failure);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), c.failure);
        }
    }
}

TEST(Completion, BothReportsOnceWhenTheStepsAnswerFromOtherThreads) {
    for (int round = 0; round < 50; ++round) {
        std::thread first, second;
        const auto answer = server::awaitCompletion<std::pair<int, int>>([&](Completion<std::pair<int, int>> done) {
            server::both<int, int>([&](Completion<int> a) { first = std::thread([a] { a(nullptr, 1); }); },
                                   [&](Completion<int> b) { second = std::thread([b] { b(nullptr, 2); }); },
                                   std::move(done));
        });
        first.join();
        second.join();
        EXPECT_EQ(answer, (std::pair<int, int>{1, 2}));
    }
}

}  // namespace
