#include "server/storage/PostgresLoopWrites.hpp"

#include <algorithm>

#include <boost/asio/post.hpp>

#include "server/storage/StorageError.hpp"

namespace server {

PostgresLoopWrites::PostgresLoopWrites(boost::asio::io_context& loop, const PostgresStream::Factory& factory,
                                       std::size_t streams)
    : loop_(loop) {
    for (std::size_t i = 0; i < std::max<std::size_t>(streams, 1); ++i)
        streams_.push_back(std::make_shared<PostgresStream>(loop, factory));
}

bool PostgresLoopWrites::ready() {
    return std::any_of(streams_.begin(), streams_.end(), [](const auto& stream) { return stream->ready(); });
}

void PostgresLoopWrites::submit(std::size_t key, std::vector<Call> calls, Done done) {
    waiting_.push_back({key, std::move(calls), std::move(done)});
    // The writes asked for in this turn of the loop go together.
    if (!sending_) {
        sending_ = true;
        boost::asio::post(loop_, [this] {
            sending_ = false;
            send();
        });
    }
}

void PostgresLoopWrites::send() {
    if (waiting_.empty()) return;
    std::vector<PostgresStream*> idle;
    for (const auto& stream : streams_)
        if (stream->out() == 0 && stream->ready()) idle.push_back(stream.get());
    if (idle.empty()) {
        // The next batch to be answered sends these; with none out, no stream can.
        if (std::any_of(streams_.begin(), streams_.end(), [](const auto& stream) { return stream->out() > 0; })) return;
        const auto lost = std::make_exception_ptr(StorageError("PostgreSQL: no connection of a loop's writes is open"));
        auto waiting = std::exchange(waiting_, {});
        return answer(waiting, lost, {});
    }
    auto waiting = std::exchange(waiting_, {});
    std::stable_sort(waiting.begin(), waiting.end(), [](const Write& a, const Write& b) { return a.key < b.key; });
    // A backend runs a batch's statements one after another: many writes go down several idle
    // streams side by side, each batch still in key order.
    const std::size_t batches = std::min(idle.size(), (waiting.size() + kSmallestSplit - 1) / kSmallestSplit);
    const std::size_t perBatch = (waiting.size() + batches - 1) / batches;
    for (std::size_t first = 0, i = 0; first < waiting.size(); first += perBatch, ++i) {
        const auto from = waiting.begin() + static_cast<std::ptrdiff_t>(first);
        const auto to = waiting.begin() + static_cast<std::ptrdiff_t>(std::min(waiting.size(), first + perBatch));
        sendBatch(*idle[i], std::vector<Write>(std::make_move_iterator(from), std::make_move_iterator(to)));
    }
}

void PostgresLoopWrites::sendBatch(PostgresStream& stream, std::vector<Write> writes) {
    auto batch = std::make_shared<std::vector<Write>>(std::move(writes));
    // Moved out one by one, so each write still knows how many results are its own.
    std::vector<Call> calls;
    for (auto& write : *batch)
        for (auto& call : write.calls) calls.push_back(std::move(call));
    Completion<PostgresStream::Results> committed = [this, batch](std::exception_ptr failure,
                                                                  PostgresStream::Results results) {
        answer(*batch, failure, results);
        send();
    };
    if (!stream.submit(calls, committed)) {
        // Lost just now: failed like a batch out on it.
        committed(std::make_exception_ptr(StorageError("PostgreSQL: the connection of a loop's writes was lost")), {});
    }
}

void PostgresLoopWrites::answer(std::vector<Write>& batch, std::exception_ptr failure,
                                const PostgresStream::Results& results) {
    std::size_t calls = 0;
    for (const auto& write : batch) calls += write.calls.size();
    if (!failure && results.size() != calls)
        failure = std::make_exception_ptr(StorageError("PostgreSQL: a batch of writes was answered in part"));
    std::size_t first = 0;
    for (auto& write : batch) {
        const std::size_t count = write.calls.size();
        if (failure) write.done(failure, {});
        else write.done(nullptr, std::span(results).subspan(first, count));
        first += count;
    }
}

}  // namespace server
