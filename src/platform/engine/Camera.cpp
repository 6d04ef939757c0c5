/*
 * Converts between world points and reference-screen pixels and picks the camera to look through.
 * Both conversions put the camera at the screen's centre and use pixelsPerUnit at the point's
 * depth, so screenToWorld undoes worldToScreen for a given depth.
 */
#include "platform/engine/Camera.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/World.hpp"
#include "platform/engine/ui/ReferenceScreen.hpp"

namespace engine {

namespace {
// A point at or behind a perspective camera is seen as if just in front of it.
constexpr float kNearestDepth = 0.01f;
}  // namespace

float Camera::pixelsPerUnit(float z) const {
    // The default size of 2.7 spreads the reference height over 5.4 units, whatever z is.
    if (fieldOfView <= 0) return ReferenceScreen::kHeight / (2 * orthographicSize);
    const float depth = std::max(z - transform().position().z, kNearestDepth);
    // The view is 2 * depth * tan(half the angle) units high: 10 units at depth 5 and 90 degrees.
    return ReferenceScreen::kHeight / (2 * depth * std::tan(fieldOfView * kDegToRad / 2));
}

Vec2 Camera::worldToScreen(Vec3 world) const {
    const Vec3 eye = transform().position();
    const float ppu = pixelsPerUnit(world.z);
    return {(world.x - eye.x) * ppu + ReferenceScreen::kWidth / 2, (world.y - eye.y) * ppu + ReferenceScreen::kHeight / 2};
}

Vec3 Camera::screenToWorld(Vec2 screen, float depth) const {
    const Vec3 eye = transform().position();
    const float ppu = pixelsPerUnit(eye.z + depth);
    return {eye.x + (screen.x - ReferenceScreen::kWidth / 2) / ppu, eye.y + (screen.y - ReferenceScreen::kHeight / 2) / ppu,
            eye.z + depth};
}

Camera* Camera::findMain(const World& world) {
    Camera* first = nullptr;
    for (const auto& o : world.objects()) {
        if (!o->awake() || !o->activeInHierarchy()) continue;
        for (const auto& c : o->components()) {
            auto* cam = dynamic_cast<Camera*>(c.get());
            if (!cam || !cam->enabled()) continue;
            if (cam->isMain) return cam;
            // Only a fallback: the search goes on, since a later camera may be marked main.
            if (!first) first = cam;
        }
    }
    return first;
}

}  // namespace engine
