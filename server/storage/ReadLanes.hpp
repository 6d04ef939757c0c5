#pragma once
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace server {

// Reads of concurrent requests taken together: each lane has one connection and one thread that
// takes the reads waiting at that moment and answers them as one batch (one round trip to a
// database server, one snapshot of a file), so that whoever queued a read goes on at once.
// A lane with nothing to do sleeps. Waking one costs the queueing thread more than a read costs
// the database, so a read wakes a lane only while fewer than `eager` lanes are out; otherwise it
// waits for the next lane back, unless kWakeAnotherAt reads wait.
template <class Connection, class Read>
class ReadLanes {
public:
    // Answers every read of the batch on the lane's connection: opens it when there is none,
    // drops it when it can no longer be used. Must not throw.
    using Answer = std::function<void(std::unique_ptr<Connection>& connection, std::vector<Read>& batch)>;

    ReadLanes(Answer answer, std::size_t lanes, std::size_t eager) : answer_(std::move(answer)), eager_(eager) {
        for (std::size_t i = 0; i < std::max<std::size_t>(lanes, 1); ++i) lanes_.emplace_back([this] { serve(); });
    }

    // Answers what is queued, then stops the lanes.
    ~ReadLanes() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& lane : lanes_) lane.join();
    }

    ReadLanes(const ReadLanes&) = delete;
    ReadLanes& operator=(const ReadLanes&) = delete;

    // Queues the read and returns; a lane answers it.
    void submit(Read read) {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            // A lane out with its batch takes what waited meanwhile when it is back.
            wake = (queue_.empty() && reading_ < eager_) || queue_.size() + 1 == kWakeAnotherAt;
            queue_.push_back(std::move(read));
        }
        if (wake) wake_.notify_one();
    }

private:
    // Enough to share a round trip among many requests, few enough that a burst spreads over lanes.
    static constexpr std::size_t kMaxBatch = 64;
    static constexpr std::size_t kWakeAnotherAt = 16;

    void serve() {
        std::unique_ptr<Connection> connection;
        std::vector<Read> batch;
        bool out = false;
        while (true) {
            bool more;
            {
                std::unique_lock lock(mutex_);
                if (out) --reading_;
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (queue_.empty()) return;  // stopping, and nothing is left to read
                const auto taken = static_cast<std::ptrdiff_t>(std::min(queue_.size(), kMaxBatch));
                std::move(queue_.begin(), queue_.begin() + taken, std::back_inserter(batch));
                queue_.erase(queue_.begin(), queue_.begin() + taken);
                more = queue_.size() >= kWakeAnotherAt;
                ++reading_;
                out = true;
            }
            if (more) wake_.notify_one();
            answer_(connection, batch);
            batch.clear();
        }
    }

    Answer answer_;
    const std::size_t eager_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Read> queue_;
    std::size_t reading_ = 0;  // lanes out with a batch
    bool stopping_ = false;
    std::vector<std::thread> lanes_;
};

}  // namespace server
