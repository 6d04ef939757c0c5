/*
 * Places a screen element over a moving world object: start-up settles which camera to project
 * through, and each update projects the target's current position.
 */
#include "opponents/EneBossUIConfig.hpp"

#include "platform/engine/Camera.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace game {

void EneBossUIConfig::start() {
    _UiImage = get<engine::RectTransform>();
    if (_PixelCamera) return;
    if (engine::GameObject* pixel = world().find(kCameraObject))
        if (auto* camera = pixel->get<engine::Camera>())
            _PixelCamera = engine::ComponentHandle<engine::Camera>(pixel->handle(), camera);
}

void EneBossUIConfig::update() {
    engine::GameObject* target = _TargetObj.get();
    engine::Camera* camera = _PixelCamera.get();
    if (!target || !camera || !_UiImage) return;
    const engine::Vec3 at = target->transform().position();
    // The offset is added in world units, before projection: a target at (2, 1) is projected from
    // (2.1, 1.1).
    _UiImage->setScreenPosition(camera->worldToScreen({at.x + kOffset, at.y + kOffset, 0}));
}

}  // namespace game
