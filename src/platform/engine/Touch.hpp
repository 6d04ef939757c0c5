#pragma once
#include "platform/engine/Math.hpp"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse, as touch 0) in one frame.
struct Touch {
    int id = 0;
    TouchPhase phase = TouchPhase::Began;
    Vec2 screen{};  // pixels of the reference screen, origin bottom-left
    bool operator==(const Touch&) const = default;
};

}  // namespace engine
