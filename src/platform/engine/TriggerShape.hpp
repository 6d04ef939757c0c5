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

}  // namespace engine
