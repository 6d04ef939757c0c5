#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

// An orthographic view of the world onto the reference screen, centred on its object's position
// (rotation and scale of the object do not apply). The default size shows 9.6 × 5.4 units.
class Camera : public Component {
public:
    float orthographicSize = 2.7f;  // half the visible height, world units
    bool isMain = false;
    Color backgroundColor{0, 0, 0, 1};
    // Instead of its pictures the camera may show what the renderer knows of them: each sprite's
    // place in the draw order as a shade of debugColor (Depth, nearer is brighter), or flat
    // translucent quads whose overlaps add up (Overdraw).
    enum class DebugView { None, Depth, Overdraw };
    DebugView debugView = DebugView::None;
    Color debugColor{1, 1, 1, 1};

    float pixelsPerUnit() const;
    Vec2 worldToScreen(Vec3 world) const;
    // The world point under a screen point, at the camera's depth plus `depth`.
    Vec3 screenToWorld(Vec2 screen, float depth = 0) const;

    // The active camera marked main, else the first active camera; nullptr when there is none.
    static Camera* findMain(const World& world);
};

}  // namespace engine
