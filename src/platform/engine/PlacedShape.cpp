/*
 * Places trigger shapes in the world and tests whether two of them touch. A box is a rotated core
 * with a rim of `radius` around it, and a circle is a centre with a radius, so each test compares
 * a distance with the sum of both radii. Squared distances avoid square roots.
 */
#include "platform/engine/PlacedShape.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Shapes that only just meet count as touching, as they always have in this game.
constexpr float kTouchSlop = 1.2e-6f;

float squared(float v) { return v * v; }

bool within(float distanceSquared, float reach) { return distanceSquared < squared(reach + kTouchSlop); }

// Squared distance from a point to a box's core (zero inside it).
float distanceSquaredToBox(const PlacedShape& box, Vec2 p) {
    // The offset is turned into the box's own axes, where each side is a plain range check.
    const Vec2 d = p - box.center;
    const float u = std::abs(d.x * box.cos + d.y * box.sin) - box.half.x;
    const float v = std::abs(-d.x * box.sin + d.y * box.cos) - box.half.y;
    return squared(std::max(u, 0.0f)) + squared(std::max(v, 0.0f));
}

void corners(const PlacedShape& box, Vec2 (&out)[4]) {
    const Vec2 ax = Vec2{box.cos, box.sin} * box.half.x;
    const Vec2 ay = Vec2{-box.sin, box.cos} * box.half.y;
    out[0] = box.center + ax + ay;
    out[1] = box.center + ax - ay;
    out[2] = box.center - ax - ay;
    out[3] = box.center - ax + ay;
}

// Half the length of a box's shadow on a unit axis.
float shadow(const PlacedShape& box, Vec2 axis) {
    return box.half.x * std::abs(axis.x * box.cos + axis.y * box.sin) +
           box.half.y * std::abs(-axis.x * box.sin + axis.y * box.cos);
}

// Separating axis test: two boxes are apart exactly when their shadows are apart on a side
// direction of one of them. Shadows that just meet count as intersecting.
bool coresIntersect(const PlacedShape& a, const PlacedShape& b) {
    const Vec2 d = b.center - a.center;
    const Vec2 axes[4] = {{a.cos, a.sin}, {-a.sin, a.cos}, {b.cos, b.sin}, {-b.sin, b.cos}};
    for (const Vec2 axis : axes)
        if (std::abs(d.x * axis.x + d.y * axis.y) > shadow(a, axis) + shadow(b, axis)) return false;
    return true;
}

// The corner search is valid only once the cores are known to be apart; crossed boxes can overlap
// with no corner inside the other. Cores 0.015 apart with rims of 0.01 each touch, as the reach is
// 0.02.
bool boxesTouch(const PlacedShape& a, const PlacedShape& b) {
    if (coresIntersect(a, b)) return true;
    // Apart, the nearest points of two boxes include a corner of one of them.
    float nearest = INFINITY;
    Vec2 points[4];
    corners(a, points);
    for (const Vec2 p : points) nearest = std::min(nearest, distanceSquaredToBox(b, p));
    corners(b, points);
    for (const Vec2 p : points) nearest = std::min(nearest, distanceSquaredToBox(a, p));
    return within(nearest, a.radius + b.radius);
}

}  // namespace

PlacedShape PlacedShape::at(const TriggerShape& shape, Vec2 position, float radians) {
    PlacedShape placed{shape.kind, position, shape.half, shape.radius, 1, 0};
    if (radians != 0) {
        placed.cos = std::cos(radians);
        placed.sin = std::sin(radians);
    }
    // The offset turns with the object: (1, 0) at a quarter turn becomes (0, 1).
    placed.center += {shape.offset.x * placed.cos - shape.offset.y * placed.sin,
                      shape.offset.x * placed.sin + shape.offset.y * placed.cos};
    return placed;
}

// The upright rectangle around the turned shape. A box with half sides of 1 at 45 degrees reaches
// about 1.414 plus its rim each way.
Bounds PlacedShape::bounds() const {
    float ex = radius, ey = radius;
    if (kind == TriggerShape::Kind::Box) {
        ex += half.x * std::abs(cos) + half.y * std::abs(sin);
        ey += half.x * std::abs(sin) + half.y * std::abs(cos);
    }
    return {center.x - ex, center.y - ey, center.x + ex, center.y + ey};
}

bool PlacedShape::overlaps(const PlacedShape& other) const {
    const bool boxA = kind == TriggerShape::Kind::Box;
    const bool boxB = other.kind == TriggerShape::Kind::Box;
    if (boxA && boxB) return boxesTouch(*this, other);
    if (boxA) return within(distanceSquaredToBox(*this, other.center), radius + other.radius);
    if (boxB) return within(distanceSquaredToBox(other, center), radius + other.radius);
    const Vec2 d = other.center - center;
    return within(d.x * d.x + d.y * d.y, radius + other.radius);
}

}  // namespace engine
