#pragma once
#include <cstdint>

#include "platform/engine/Math.hpp"

namespace engine {

// A collider's shape in the frame of what it rests on, fixed when it joins the physics world.
struct TriggerShape {
    enum class Kind : std::uint8_t { Circle, Box };
    Kind kind = Kind::Circle;
    Vec2 offset{};
    Vec2 half{};       // a box's half extents
    float radius = 0;  // a circle's radius, or how far a box's corners are rounded
};

struct Bounds {
    float minX, minY, maxX, maxY;
    bool overlaps(const Bounds& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

// A shape put at a place and angle in the world.
struct PlacedShape {
    TriggerShape::Kind kind;
    Vec2 center;
    Vec2 half;
    float radius;
    float cos, sin;  // a box's axes

    static PlacedShape at(const TriggerShape& shape, Vec2 position, float radians);
    Bounds bounds() const;
    bool overlaps(const PlacedShape& other) const;
};

}  // namespace engine
