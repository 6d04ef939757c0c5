#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "server/storage/Completion.hpp"
#include "server/storage/PostgresConnection.hpp"
#include "server/storage/ReadLanes.hpp"

namespace server {

// Prepared statements read in ReadLanes: each lane sends the reads waiting at that moment in one
// pipeline, so that they share a round trip.
class PostgresReadLanes {
public:
    using Factory = std::function<std::unique_ptr<PostgresConnection>()>;
    using Result = PostgresConnection::Result;

    // Each lane connects when it first has something to read.
    PostgresReadLanes(Factory factory, std::size_t lanes);

    // Queues the statement and returns; done is called on a lane's thread with its result or its
    // failure, and must not throw.
    void submit(PostgresConnection::Call call, Completion<Result> done) { lanes_.submit({std::move(call), std::move(done)}); }

private:
    struct Read {
        PostgresConnection::Call call;
        Completion<Result> done;
    };

    static void answer(const Factory& factory, std::unique_ptr<PostgresConnection>& connection, std::vector<Read>& batch);

    ReadLanes<PostgresConnection, Read> lanes_;
};

}  // namespace server
