#pragma once
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "server/storage/PostgresStream.hpp"

namespace server {

// Writes that need no answer before they go on (a login's statements, a plain user-data write),
// committed by the event loop that asks for them, so that none passes another thread: the writes
// asked for while each of the loop's streams has a batch out wait, and go together as the next
// batch, one transaction and one flush for them all (or, when they are many and several streams
// are idle, as a batch down each). A write is done only once its batch is committed; a failure of any
// write fails the batch, and every write in it. Lives on the loop's thread, and is used only there.
class PostgresLoopWrites {
public:
    using Call = PostgresConnection::Call;
    // Gets the results of the write's calls once its batch is committed, or the batch's failure;
    // must not throw.
    using Done = std::function<void(std::exception_ptr failure, std::span<const PostgresConnection::Result> results)>;

    // factory makes the connections of the streams, which must commit durably.
    PostgresLoopWrites(boost::asio::io_context& loop, const PostgresStream::Factory& factory, std::size_t streams);
    PostgresLoopWrites(const PostgresLoopWrites&) = delete;
    PostgresLoopWrites& operator=(const PostgresLoopWrites&) = delete;

    // A stream has a connection to send on.
    bool ready();
    // Queues the write for the loop's next batch. `key` (a player's) orders the writes of a batch,
    // so that two batches that meet on the same players lock them in the same order and never
    // wait for each other in a circle.
    void submit(std::size_t key, std::vector<Call> calls, Done done);

private:
    struct Write {
        std::size_t key;
        std::vector<Call> calls;
        Done done;
    };

    // Fewer writes than this go as one batch even when more streams are idle: each batch costs
    // a commit.
    static constexpr std::size_t kSmallestSplit = 8;

    // Sends what waits down the streams without a batch out, if there are any.
    void send();
    void sendBatch(PostgresStream& stream, std::vector<Write> writes);
    // Hands each write of the batch its results, or the batch's failure.
    static void answer(std::vector<Write>& batch, std::exception_ptr failure, const PostgresStream::Results& results);

    boost::asio::io_context& loop_;
    std::vector<std::shared_ptr<PostgresStream>> streams_;
    std::vector<Write> waiting_;
    bool sending_ = false;
};

}  // namespace server
