#pragma once
#include "platform/engine/CameraEffects.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

// A view of the world onto the reference screen, centred on its object's position (rotation and
// scale of the object do not apply). Orthographic by default, showing 9.6 × 5.4 units; with a
// field of view it looks along +z from its object's depth, and a point shows smaller the farther
// it lies in front of it.
class Camera : public Component {
public:
    float orthographicSize = 2.7f;  // half the visible height, world units
    float fieldOfView = 0;          // vertical view angle in degrees; 0 keeps the camera orthographic
    bool isMain = false;
    Color backgroundColor{0, 0, 0, 1};
    // Instead of its pictures the camera may show what the renderer knows of them: each sprite's
    // place in the draw order as a shade of debugColor (Depth, nearer is brighter), flat
    // translucent quads whose overlaps add up (Overdraw), or the way each quad faces, as a
    // view-space normal in colour (Normals).
    enum class DebugView { None, Depth, Overdraw, Normals };
    DebugView debugView = DebugView::None;
    Color debugColor{1, 1, 1, 1};
    CameraEffects effects;

    // Reference-screen pixels per world unit at a depth z.
    float pixelsPerUnit(float z = 0) const;
    Vec2 worldToScreen(Vec3 world) const;
    // The world point under a screen point, at the camera's depth plus `depth`.
    Vec3 screenToWorld(Vec2 screen, float depth = 0) const;

    // The active camera marked main, else the first active camera; nullptr when there is none.
    static Camera* findMain(const World& world);
};

}  // namespace engine
