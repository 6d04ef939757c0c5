#pragma once
#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/MainThreadQueue.hpp"
#include "platform/services/backend/Backend.hpp"

namespace backend_test {

// Stands in for the game's frame loop: backends post to its queue, and pumping drains it the
// way each frame does.
class MainThread {
public:
    services::Dispatcher dispatcher() {
        return [this](std::function<void()> fn) { queue_.post(std::move(fn)); };
    }
    void drain() { queue_.drain(); }
    // Drains "frames" until done() holds; false when nothing came for a long time (a hang, not a
    // speed check: the limit is far beyond any real answer).
    bool pumpUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            queue_.drain();
        }
        return true;
    }

private:
    engine::MainThreadQueue queue_;
};

}  // namespace backend_test
