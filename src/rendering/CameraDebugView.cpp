/*
 * Writes a view and its colour into the camera beside a component, where they stay until the next
 * call.
 */
#include "rendering/CameraDebugView.hpp"

#include "platform/engine/GameObject.hpp"

namespace game {

void CameraDebugView::show(engine::Component& on, engine::Camera::DebugView view, engine::Color color) {
    engine::Camera* camera = on.gameObject().get<engine::Camera>();
    if (!camera) return;
    camera->debugView = view;
    camera->debugColor = color;
}

}  // namespace game
