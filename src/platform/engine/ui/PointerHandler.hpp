#pragma once
#include "platform/engine/Math.hpp"

namespace engine {

struct PointerEvent {
    int touchId = 0;
    Vec2 position{};       // reference-screen pixels
    Vec2 pressPosition{};  // where this touch went down
};

// Implemented by components that take touches on their interface element. Events go to the
// nearest object, from the top-most element under the touch up through its parents, that has an
// active handler; drag, release and click go to the object the touch pressed. A click is a press
// and a release over the same object.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void onPointerDown(const PointerEvent&) {}
    virtual void onPointerDrag(const PointerEvent&) {}
    virtual void onPointerUp(const PointerEvent&) {}
    virtual void onPointerClick(const PointerEvent&) {}
};

}  // namespace engine
