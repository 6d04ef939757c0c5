#pragma once
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/storage/Completion.hpp"
#include "server/storage/PostgresConnection.hpp"

namespace server {

// Reads of concurrent requests sent together: each lane has one connection and one thread that
// takes the reads waiting at that moment and sends them in one pipeline, so that they share a
// round trip and whoever queued a read goes on at once. A lane with nothing to do sleeps. A read
// wakes one when no lane is out; otherwise it waits for the next lane back, unless enough reads
// wait to wake another.
class PostgresReadLanes {
public:
    using Factory = std::function<std::unique_ptr<PostgresConnection>()>;
    using Result = PostgresConnection::Result;

    // Each lane connects when it first has something to read.
    PostgresReadLanes(Factory factory, std::size_t lanes);
    // Answers what is queued, then stops the lanes.
    ~PostgresReadLanes();
    PostgresReadLanes(const PostgresReadLanes&) = delete;
    PostgresReadLanes& operator=(const PostgresReadLanes&) = delete;

    // Queues the prepared statement and returns; done is called on a lane's thread with its
    // result or its failure, and must not throw.
    void submit(const char* statement, std::vector<std::string> parameters, Completion<Result> done);

private:
    struct Read {
        PostgresConnection::Call call;
        Completion<Result> done;
    };

    void serve();
    // Runs the batch on the lane's connection, opened or opened again when needed.
    void read(std::unique_ptr<PostgresConnection>& connection, std::vector<Read>& batch);

    Factory factory_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Read> queue_;
    std::size_t reading_ = 0;  // lanes out with a batch
    bool stopping_ = false;
    std::vector<std::thread> lanes_;
};

}  // namespace server
