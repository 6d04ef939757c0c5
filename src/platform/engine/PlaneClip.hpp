#pragma once
#include <vector>

#include "platform/engine/Math.hpp"

namespace engine {

// Cuts a flat convex polygon by a plane (normal x, y, z, distance): the part in front of the plane,
// where normal · p + distance > 0, goes; what is left keeps its texture coordinates.
class PlaneClip {
public:
    struct Vertex {
        Vec3 position;
        Vec2 uv;
    };

    static std::vector<Vertex> keepBehind(const std::vector<Vertex>& polygon, Vec4 plane);
    static float distance(Vec3 p, Vec4 plane) { return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w; }
};

}  // namespace engine
