#pragma once
#include "platform/engine/Camera.hpp"
#include "platform/engine/Component.hpp"

namespace game {

// Switches the debug view of the camera on a component's own object; nothing without a camera.
class CameraDebugView {
public:
    static void show(engine::Component& on, engine::Camera::DebugView view, engine::Color color);
};

}  // namespace game
