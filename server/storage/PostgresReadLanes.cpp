#include "server/storage/PostgresReadLanes.hpp"

#include <algorithm>
#include <iterator>

namespace server {
namespace {

// Enough to share a round trip among many requests, few enough that a burst spreads over lanes.
constexpr std::size_t kMaxBatch = 64;
// Waking a sleeping lane costs the request thread more than a read costs the database, so reads
// wait for a lane that is out to come back: unless fewer than kEagerLanes are out (so that a few
// requests still read in parallel), or kWakeAnotherAt reads wait.
constexpr std::size_t kEagerLanes = 4;
constexpr std::size_t kWakeAnotherAt = 16;

}  // namespace

PostgresReadLanes::PostgresReadLanes(Factory factory, std::size_t lanes) : factory_(std::move(factory)) {
    for (std::size_t i = 0; i < std::max<std::size_t>(lanes, 1); ++i) lanes_.emplace_back([this] { serve(); });
}

PostgresReadLanes::~PostgresReadLanes() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& lane : lanes_) lane.join();
}

void PostgresReadLanes::submit(const char* statement, std::vector<std::string> parameters, Completion<Result> done) {
    bool wake;
    {
        std::lock_guard lock(mutex_);
        // A lane out with its batch takes what waited meanwhile when it is back.
        wake = (queue_.empty() && reading_ < kEagerLanes) || queue_.size() + 1 == kWakeAnotherAt;
        queue_.push_back({{statement, std::move(parameters)}, std::move(done)});
    }
    if (wake) wake_.notify_one();
}

void PostgresReadLanes::serve() {
    std::unique_ptr<PostgresConnection> connection;
    std::vector<Read> batch;
    bool out = false;
    while (true) {
        bool more;
        {
            std::unique_lock lock(mutex_);
            if (out) --reading_;
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (queue_.empty()) return;  // stopping, and nothing is left to read
            const std::size_t taken = std::min(queue_.size(), kMaxBatch);
            std::move(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken), std::back_inserter(batch));
            queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(taken));
            more = queue_.size() >= kWakeAnotherAt;
            ++reading_;
            out = true;
        }
        if (more) wake_.notify_one();
        read(connection, batch);
        batch.clear();
    }
}

void PostgresReadLanes::read(std::unique_ptr<PostgresConnection>& connection, std::vector<Read>& batch) {
    std::vector<PostgresConnection::Outcome> outcomes;
    try {
        if (!connection) connection = factory_();
        std::vector<PostgresConnection::Call> calls;
        calls.reserve(batch.size());
        for (auto& read : batch) calls.push_back(std::move(read.call));
        outcomes = connection->runTogether(calls);
    } catch (...) {
        outcomes.clear();
        outcomes.resize(batch.size());
        for (auto& outcome : outcomes) outcome.failure = std::current_exception();
    }
    // A lost or confused connection is not used again; the next batch opens another.
    if (connection && !connection->usable()) connection.reset();
    for (std::size_t i = 0; i < batch.size(); ++i) {
        if (outcomes[i].failure) fail<Result>(batch[i].done, outcomes[i].failure);
        else batch[i].done(nullptr, std::move(outcomes[i].result));
    }
}

}  // namespace server
