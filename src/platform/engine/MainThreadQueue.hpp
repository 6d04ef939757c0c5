#pragma once
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Work handed to the main thread from anywhere (network threads, async services). The frame
// drains it once, before the components update, so a callback never runs inside the call that
// asked for it.
class MainThreadQueue {
public:
    void post(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        queued_.push_back(std::move(fn));
    }
    void drain() {
        std::vector<std::function<void()>> ready;
        {
            std::lock_guard lock(mutex_);
            ready.swap(queued_);
        }
        for (auto& fn : ready) fn();
    }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> queued_;
};

}  // namespace engine
