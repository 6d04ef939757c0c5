#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "server/storage/Completion.hpp"

namespace server {

// Writes of concurrent requests committed together: each lane has one connection and one
// thread that takes every write waiting at that moment, runs each inside a savepoint of one
// transaction and commits once, so that one flush makes them all durable. A write is reported
// done only once the commit of its batch is durable; when the commit fails, every write of the
// batch fails. Where the connection's commits return before they are flushed, `durable` reports
// a batch once a flush has made it so, and the lane goes on with its next batch meanwhile.
// Nobody waits for it but callers of run(): submit() returns at once and the lane reports.
// A write that throws or asks to be undone is rolled back to its savepoint alone; statements a
// write leaves to go with the commit (where the connection can do that) fail the whole batch.
// Writes are spread over the lanes by a key (a player), so one player's writes stay in order
// in one lane and lanes never wait on each other's row locks for the same player; a batch runs
// its writes in the order of their keys, so that it meets other writers of the same players
// (another process, an event loop's batch of logins) in one order and never waits for them in a
// circle.
template <class Connection>
class GroupCommit {
public:
    using Factory = std::function<std::unique_ptr<Connection>()>;
    // Returns true to keep its changes, false to undo them; may throw.
    using Write = std::function<bool(Connection&)>;

    // Calls its argument (the batch's completions) once a commit is durable, with why it could
    // not be made so; it must not throw. Unset, a commit is durable once it returns.
    using Durable = std::function<void(std::function<void(std::exception_ptr)> committed)>;

    GroupCommit(Factory factory, std::size_t lanes, const char* begin, Durable durable = {})
        : factory_(std::move(factory)), begin_(begin), durable_(std::move(durable)) {
        for (std::size_t i = 0; i < (lanes ? lanes : 1); ++i) lanes_.push_back(std::make_unique<Lane>());
        for (auto& lane : lanes_) lane->thread = std::thread([this, l = lane.get()] { serve(*l); });
    }

    ~GroupCommit() {
        for (auto& lane : lanes_) {
            {
                std::lock_guard lock(lane->mutex);
                lane->stopping = true;
            }
            lane->wake.notify_one();
            lane->thread.join();
        }
    }

    GroupCommit(const GroupCommit&) = delete;
    GroupCommit& operator=(const GroupCommit&) = delete;

    // Queues the write for the next batch of its key's lane and returns; done is called on the
    // lane's thread once that batch is durable, with what the write threw or the batch's failure;
    // done must not throw.
    void submit(std::size_t key, Write write, Completion<void> done) {
        Lane& lane = *lanes_[key % lanes_.size()];
        {
            std::lock_guard lock(lane.mutex);
            lane.queue.push_back({key, std::move(write), std::move(done)});
        }
        lane.wake.notify_one();
    }

    // submit() for a write that hands back a result: body(connection, result) fills in the
    // result (starting from `initial`) and returns as a Write does; done gets it after the commit.
    template <class T, class Body>
    void submitFor(std::size_t key, T initial, Body body, Completion<T> done) {
        auto result = std::make_shared<T>(std::move(initial));
        submit(
            key, [result, body = std::move(body)](Connection& connection) { return body(connection, *result); },
            [result, done = std::move(done)](std::exception_ptr failure) { done(failure, std::move(*result)); });
    }

    // submit(), waiting until the batch is durable; throws what the write threw, or the batch's
    // failure.
    void run(std::size_t key, Write write) {
        awaitCompletion<void>([&](Completion<void> done) { submit(key, std::move(write), std::move(done)); });
    }

private:
    struct Pending {
        std::size_t key;
        Write write;
        Completion<void> done;
    };
    struct Lane {
        std::mutex mutex;
        std::condition_variable wake;
        std::vector<Pending> queue;
        bool stopping = false;
        std::thread thread;
        std::unique_ptr<Connection> connection;
    };

    void serve(Lane& lane) {
        while (true) {
            std::vector<Pending> batch;
            {
                std::unique_lock lock(lane.mutex);
                lane.wake.wait(lock, [&] { return lane.stopping || !lane.queue.empty(); });
                if (lane.queue.empty()) return;  // stopping, and nothing is left to write
                batch.swap(lane.queue);
            }
            std::stable_sort(batch.begin(), batch.end(), [](const Pending& a, const Pending& b) { return a.key < b.key; });
            commit(lane, batch);
        }
    }

    void commit(Lane& lane, std::vector<Pending>& batch) {
        std::vector<std::exception_ptr> failures(batch.size());
        try {
            // A connection the database ended since the last batch is replaced before it fails one.
            if (!lane.connection || !lane.connection->usable()) lane.connection = factory_();
            Connection& connection = *lane.connection;
            // Where the database is a round trip away, these go with the statement that follows.
            connection.executeSoon(begin_);
            for (std::size_t i = 0; i < batch.size(); ++i) {
                connection.executeSoon("SAVEPOINT write");
                bool keep = false;
                try {
                    keep = batch[i].write(connection);
                } catch (...) {
                    failures[i] = std::current_exception();
                }
                if (!keep) connection.execute("ROLLBACK TO SAVEPOINT write");
                connection.executeSoon("RELEASE SAVEPOINT write");
            }
            connection.execute("COMMIT");
        } catch (...) {
            const auto batchFailure = std::current_exception();
            // A connection left in a transaction or broken is not used again.
            lane.connection.reset();
            for (auto& write : batch) write.done(batchFailure);
            return;
        }
        auto committed = [batch = std::move(batch), failures = std::move(failures)](std::exception_ptr unflushed) {
            for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done(unflushed ? unflushed : failures[i]);
        };
        if (durable_) return durable_(std::move(committed));
        committed(nullptr);
    }

    Factory factory_;
    const char* begin_;
    Durable durable_;
    std::vector<std::unique_ptr<Lane>> lanes_;
};

}  // namespace server
