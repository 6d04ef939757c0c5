#pragma once
#include <vector>

#include "platform/engine/Math.hpp"

namespace engine {

class World;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 screen{};  // pixels of the reference screen, origin bottom-left
};

// This frame's touches. The platform (window or scenario) submits raw touches; the frame
// publishes them.
class Input {
public:
    void submit(const std::vector<Touch>& touches) { queued_ = touches; }
    // Makes the queued touches this frame's.
    void publish(World& world);
    const std::vector<Touch>& touches() const { return touches_; }

private:
    std::vector<Touch> queued_;
    std::vector<Touch> touches_;
};

}  // namespace engine
