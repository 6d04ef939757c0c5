#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <future>
#include <latch>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "server/storage/GroupCommit.hpp"
#include "server/storage/StorageError.hpp"

namespace {

// Records the statements the group commit sends; fails the COMMIT of one number when told to.
struct ScriptLog {
    std::mutex mutex;
    std::vector<std::string> statements;
    int commits = 0;
    int failingCommit = 0;  // 1 for the first, 0 for none
    int count(const std::string& sql) {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count(statements.begin(), statements.end(), sql));
    }
};

struct FakeConnection {
    ScriptLog* log;
    void execute(const char* sql) {
        std::lock_guard lock(log->mutex);
        if (std::string(sql) == "COMMIT" && ++log->commits == log->failingCommit)
            throw server::StorageError("the disk is full");
        log->statements.emplace_back(sql);
    }
    void executeSoon(const char* sql) { execute(sql); }
    bool usable() const { return true; }
};

using Group = server::GroupCommit<FakeConnection>;

Group::Factory factoryFor(ScriptLog& log) {
    return [&log] { return std::make_unique<FakeConnection>(FakeConnection{&log}); };
}

// A first write holds the lane until `waiting` more writes are queued behind it; they then go
// in one batch. Each later write's outcome comes from make(i).
template <class Make>
std::vector<std::exception_ptr> runQueuedBehindOne(Group& group, int waiting, Make make) {
    std::atomic<int> queued{0};
    std::vector<std::exception_ptr> outcomes(waiting);
    std::thread first([&] {
        group.run(0, [&](FakeConnection&) {
            while (queued < waiting) std::this_thread::yield();
            // The last one has pushed itself once run() is past its counter; give it a moment.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return true;
        });
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::thread> others;
    for (int i = 0; i < waiting; ++i)
        others.emplace_back([&, i] {
            ++queued;
            try {
                group.run(0, make(i));
            } catch (...) {
                outcomes[i] = std::current_exception();
            }
        });
    first.join();
    for (auto& t : others) t.join();
    return outcomes;
}

TEST(GroupCommit, WritesWaitingTogetherShareOneTransaction) {
    ScriptLog log;
    Group group(factoryFor(log), 1, "BEGIN");
    std::atomic<int> ran{0};
    const auto outcomes = runQueuedBehindOne(group, 8, [&](int) {
        return [&](FakeConnection&) {
            ++ran;
            return true;
        };
    });
    for (const auto& outcome : outcomes) EXPECT_FALSE(outcome);
    EXPECT_EQ(ran, 8);
    EXPECT_EQ(log.count("BEGIN"), 2) << "the first write alone, then the eight together";
    EXPECT_EQ(log.count("COMMIT"), 2);
    EXPECT_EQ(log.count("SAVEPOINT write"), 9);
}

TEST(GroupCommit, ABatchRunsItsWritesInTheOrderOfTheirKeys) {
    ScriptLog log;
    Group group(factoryFor(log), 1, "BEGIN");
    std::promise<void> release;
    std::promise<void> held;
    group.submit(
        0,
        [&](FakeConnection&) {
            held.set_value();
            release.get_future().wait();
            return true;
        },
        [](std::exception_ptr) {});
    held.get_future().wait();
    // Queued behind the first: one batch. Writes of one key keep the order they came in.
    const std::vector<std::pair<std::size_t, int>> writes = {{5, 1}, {2, 2}, {9, 3}, {2, 4}, {0, 5}};
    std::mutex mutex;
    std::vector<int> ran;
    std::vector<std::promise<void>> done(writes.size());
    for (std::size_t i = 0; i < writes.size(); ++i)
        group.submit(
            writes[i].first,
            [&, tag = writes[i].second](FakeConnection&) {
                std::lock_guard lock(mutex);
                ran.push_back(tag);
                return true;
            },
            [&done, i](std::exception_ptr) { done[i].set_value(); });
    release.set_value();
    for (auto& one : done) one.get_future().wait();
    EXPECT_EQ(ran, (std::vector<int>{5, 2, 4, 1, 3}));
    EXPECT_EQ(log.count("COMMIT"), 2);
}

TEST(GroupCommit, AFailedCommitFailsEveryWriteOfTheBatch) {
    ScriptLog log;
    Group group(factoryFor(log), 1, "BEGIN");
    log.failingCommit = 2;
    std::atomic<int> ran{0};
    const auto outcomes = runQueuedBehindOne(group, 5, [&](int) {
        return [&](FakeConnection&) {
            ++ran;
            return true;
        };
    });
    EXPECT_EQ(ran, 5);
    for (const auto& outcome : outcomes) {
        ASSERT_TRUE(outcome);
        EXPECT_THROW(std::rethrow_exception(outcome), server::StorageError);
    }
    EXPECT_NO_THROW(group.run(0, [](FakeConnection&) { return true; })) << "the next batch starts afresh";
}

TEST(GroupCommit, AWriteThatThrowsOrStepsBackIsUndoneAloneAndTheOthersKept) {
    ScriptLog log;
    Group group(factoryFor(log), 1, "BEGIN");
    const auto outcomes = runQueuedBehindOne(group, 3, [](int i) -> Group::Write {
        if (i == 0) return [](FakeConnection&) -> bool { throw std::runtime_error("refused"); };
        if (i == 1) return [](FakeConnection&) { return false; };
        return [](FakeConnection&) { return true; };
    });
    ASSERT_TRUE(outcomes[0]);
    EXPECT_THROW(std::rethrow_exception(outcomes[0]), std::runtime_error);
    EXPECT_FALSE(outcomes[1]) << "a write that undoes itself returns normally";
    EXPECT_FALSE(outcomes[2]);
    EXPECT_EQ(log.count("ROLLBACK TO SAVEPOINT write"), 2);
    EXPECT_EQ(log.count("COMMIT"), 2);
}

TEST(GroupCommit, SubmitReturnsAtOnceAndReportsOnlyAfterTheCommit) {
    for (const int failingCommit : {0, 1}) {
        SCOPED_TRACE(failingCommit ? "the commit fails" : "the commit succeeds");
        ScriptLog log;
        log.failingCommit = failingCommit;
        Group group(factoryFor(log), 1, "BEGIN");
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        std::promise<std::pair<std::exception_ptr, int>> reported;
        group.submit(
            0,
            [released](FakeConnection&) {
                released.wait();
                return true;
            },
            [&](std::exception_ptr failure) { reported.set_value({failure, log.count("COMMIT")}); });
        // submit() came back while its write was still held on the lane: the caller never waits.
        auto report = reported.get_future();
        EXPECT_EQ(report.wait_for(std::chrono::milliseconds(50)), std::future_status::timeout);
        release.set_value();
        const auto [failure, commits] = report.get();
        if (failingCommit) {
            ASSERT_TRUE(failure);
            EXPECT_THROW(std::rethrow_exception(failure), server::StorageError);
            EXPECT_EQ(commits, 0);
        } else {
            EXPECT_FALSE(failure);
            EXPECT_EQ(commits, 1) << "reported once its batch was committed";
        }
    }
}

// Where commits return before they are flushed: the flush decides what the writes hear, and
// the lane commits its next batch while an earlier one waits for its flush.
TEST(GroupCommit, ABatchIsReportedOnlyOnceItsCommitIsDurable) {
    ScriptLog log;
    std::mutex mutex;
    std::vector<std::function<void(std::exception_ptr)>> unflushed;
    Group group(factoryFor(log), 1, "BEGIN", [&](std::function<void(std::exception_ptr)> committed) {
        std::lock_guard lock(mutex);
        unflushed.push_back(std::move(committed));
    });
    const auto submit = [&](bool keep, std::promise<std::exception_ptr>& reported) {
        group.submit(
            0, [keep](FakeConnection&) -> bool { return keep ? true : throw std::runtime_error("refused"); },
            [&reported](std::exception_ptr failure) { reported.set_value(failure); });
    };
    const auto waitingForFlush = [&](std::size_t batches) {
        for (int tries = 0; tries < 1000; ++tries) {
            {
                std::lock_guard lock(mutex);
                if (unflushed.size() == batches) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    };
    std::promise<std::exception_ptr> kept, refused, second;
    submit(true, kept);
    ASSERT_TRUE(waitingForFlush(1));
    submit(true, second);
    ASSERT_TRUE(waitingForFlush(2)) << "the next batch was committed while the first waited";
    EXPECT_EQ(log.count("COMMIT"), 2);
    auto keptReport = kept.get_future();
    EXPECT_EQ(keptReport.wait_for(std::chrono::milliseconds(20)), std::future_status::timeout)
        << "committed, but not yet on the disk";

    unflushed[0](nullptr);
    EXPECT_FALSE(keptReport.get());
    unflushed[1](std::make_exception_ptr(server::StorageError("the disk failed")));
    const auto secondFailure = second.get_future().get();
    ASSERT_TRUE(secondFailure) << "a failed flush fails the writes of its batch";
    EXPECT_THROW(std::rethrow_exception(secondFailure), server::StorageError);

    // A write that threw keeps its own failure once its batch is flushed.
    submit(false, refused);
    ASSERT_TRUE(waitingForFlush(3));
    unflushed[2](nullptr);
    const auto refusal = refused.get_future().get();
    ASSERT_TRUE(refusal);
    EXPECT_THROW(std::rethrow_exception(refusal), std::runtime_error);
}

TEST(GroupCommit, SubmitForHandsTheWritesResultToItsCompletion) {
    ScriptLog log;
    Group group(factoryFor(log), 2, "BEGIN");
    std::promise<int> result;
    group.submitFor<int>(
        1, 40,
        [](FakeConnection&, int& value) {
            value += 2;
            return true;
        },
        server::Completion<int>([&](std::exception_ptr failure, int value) { result.set_value(failure ? -1 : value); }));
    EXPECT_EQ(result.get_future().get(), 42);
}

}  // namespace
