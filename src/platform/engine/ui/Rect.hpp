/*
 * Holds a rectangle as two corners and derives its size and centre from them. All four edges count
 * as inside, so a point on the shared edge of two touching rectangles is in both.
 */
#pragma once
#include "platform/engine/Math.hpp"

namespace engine {

// An axis-aligned rectangle on the reference screen, origin bottom-left.
struct Rect {
    Vec2 min{};
    Vec2 max{};

    constexpr float width() const { return max.x - min.x; }
    constexpr float height() const { return max.y - min.y; }
    constexpr Vec2 size() const { return {width(), height()}; }
    constexpr Vec2 center() const { return {(min.x + max.x) / 2, (min.y + max.y) / 2}; }
    constexpr bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
