#pragma once
#include "platform/engine/Bounds.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/TriggerShape.hpp"

namespace engine {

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
