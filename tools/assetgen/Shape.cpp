/*
 * Builds regions of the plane and measures signed distance to them. Each factory packs its numbers
 * into the shared fields centre_, radii_, extra_, points_ and waves_, whose meaning therefore
 * depends on kind_, and distance() and bounds() switch on kind_ to read them back the same way. A
 * new kind needs a factory and a case in both switches. The y axis points down, which decides
 * which end of an egg is wide and which side of the hills is filled.
 */
#include "tools/assetgen/Shape.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace assetgen {

namespace {

constexpr float kTwoPi = 6.28318531f;
constexpr float kFar = 1.0e6f;

float segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float lengthSquared = ab.dot(ab);
    // Clamping keeps the nearest point between a and b, which is also what rounds the ends of a
    // polyline. A zero-length segment takes t = 0 and measures to a, avoiding a division by zero.
    const float t = lengthSquared > 0 ? std::clamp((p - a).dot(ab) / lengthSquared, 0.0f, 1.0f) : 0.0f;
    return (p - (a + ab * t)).length();
}

Bounds pointBounds(const std::vector<Vec2>& points, float margin) {
    // Starts inside out so that the first point replaces all four sides. An empty list returns the
    // inverted box, whose midpoint still works out as 0, 0.
    Bounds b{kFar, kFar, -kFar, -kFar};
    for (const Vec2& p : points) {
        b.minX = std::min(b.minX, p.x - margin);
        b.minY = std::min(b.minY, p.y - margin);
        b.maxX = std::max(b.maxX, p.x + margin);
        b.maxY = std::max(b.maxY, p.y + margin);
    }
    return b;
}

}  // namespace

Shape Shape::circle(Vec2 centre, float radius) {
    Shape s(Kind::Circle);
    s.centre_ = centre;
    s.radii_ = {radius, radius};
    return s;
}

Shape Shape::ellipse(Vec2 centre, float radiusX, float radiusY) {
    Shape s(Kind::Ellipse);
    s.centre_ = centre;
    // ellipseDistance divides by both radii, so zero and negative values are raised to 0.01.
    s.radii_ = {std::max(radiusX, 0.01f), std::max(radiusY, 0.01f)};
    return s;
}

Shape Shape::egg(Vec2 centre, float radiusX, float radiusY, float taper) {
    Shape s = ellipse(centre, radiusX, radiusY);
    s.kind_ = Kind::Egg;
    s.extra_ = taper;
    return s;
}

Shape Shape::box(Vec2 topLeft, Vec2 size, float cornerRadius) {
    Shape s(Kind::Box);
    s.radii_ = {size.x * 0.5f, size.y * 0.5f};
    s.centre_ = topLeft + s.radii_;
    // The radius cannot exceed half the shorter side: a 20 by 10 box caps it at 5.
    s.extra_ = std::clamp(cornerRadius, 0.0f, std::min(s.radii_.x, s.radii_.y));
    return s;
}

Shape Shape::polygon(std::vector<Vec2> points) {
    Shape s(Kind::Polygon);
    s.points_ = std::move(points);
    const Bounds b = pointBounds(s.points_, 0);
    s.centre_ = {(b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f};
    return s;
}

Shape Shape::polyline(std::vector<Vec2> points, float width) {
    Shape s(Kind::Polyline);
    s.points_ = std::move(points);
    s.extra_ = width * 0.5f;
    const Bounds b = pointBounds(s.points_, 0);
    s.centre_ = {(b.minX + b.maxX) * 0.5f, (b.minY + b.maxY) * 0.5f};
    return s;
}

Shape Shape::hills(float base, std::vector<Wave> waves, float period) {
    Shape s(Kind::Hills);
    s.extra_ = base;
    s.radii_ = {period, 0};
    s.waves_ = std::move(waves);
    s.centre_ = {period * 0.5f, base};
    return s;
}

float Shape::distance(Vec2 p) const {
    switch (kind_) {
        case Kind::Circle:
            return (p - centre_).length() - radii_.x;
        case Kind::Ellipse:
            return ellipseDistance(p - centre_, radii_);
        case Kind::Egg: {
            // Widening the ellipse with depth keeps the distance smooth, so edges stay crisp.
            const Vec2 q = p - centre_;
            // Depth runs from -1 at the top to 1 at the bottom, so a taper of 0.15 makes the half
            // width 0.85 of radii_.x at the top and 1.15 at the bottom.
            const float depth = std::clamp(q.y / radii_.y, -1.0f, 1.0f);
            return ellipseDistance(q, {radii_.x * (1.0f + extra_ * depth), radii_.y});
        }
        case Kind::Box: {
            // Measures to a box shrunk by the corner radius, then takes the radius off again. With
            // half size 10 by 6 and radius 2, a point 13 right of the centre gives q = (5, -4),
            // and 5 + 0 - 2 = 3.
            const Vec2 q{std::fabs(p.x - centre_.x) - radii_.x + extra_, std::fabs(p.y - centre_.y) - radii_.y + extra_};
            const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
            return outside.length() + std::min(std::max(q.x, q.y), 0.0f) - extra_;
        }
        case Kind::Polygon:
            return polygonDistance(p);
        case Kind::Polyline:
            return polylineDistance(p);
        case Kind::Hills:
            return hillsDistance(p);
    }
    return kFar;
}

// Distance estimate of an ellipse, exact on the curve and good within a few pixels of it.
float Shape::ellipseDistance(Vec2 q, Vec2 radii) {
    // k0 is 1 on the curve and k1 turns the excess back into length. For radii 10 and 5 and q =
    // (20, 0), k0 is 2 and k1 is 0.2, giving 2 * 1 / 0.2 = 10.
    const float k0 = std::sqrt((q.x / radii.x) * (q.x / radii.x) + (q.y / radii.y) * (q.y / radii.y));
    const float k1 = std::sqrt((q.x / (radii.x * radii.x)) * (q.x / (radii.x * radii.x)) +
                               (q.y / (radii.y * radii.y)) * (q.y / (radii.y * radii.y)));
    // At the exact centre both terms are zero, so the nearest edge is given directly instead of 0
    // / 0.
    if (k1 <= 0) return -std::min(radii.x, radii.y);
    return k0 * (k0 - 1.0f) / k1;
}

float Shape::polygonDistance(Vec2 p) const {
    if (points_.size() < 3) return kFar;
    float best = std::numeric_limits<float>::max();
    bool inside = false;
    for (size_t i = 0, j = points_.size() - 1; i < points_.size(); j = i++) {
        const Vec2 a = points_[j], b = points_[i];
        best = std::min(best, segmentDistance(p, a, b));
        // Each edge crossed by a ray going right from p flips inside. Because one comparison
        // decides which side each end is on, a shared corner is not counted twice and a horizontal
        // edge is skipped before the division by a.y - b.y.
        if ((b.y > p.y) != (a.y > p.y) && p.x < (a.x - b.x) * (p.y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -best : best;
}

float Shape::polylineDistance(Vec2 p) const {
    if (points_.empty()) return kFar;
    float best = (p - points_[0]).length();
    for (size_t i = 1; i < points_.size(); ++i) best = std::min(best, segmentDistance(p, points_[i - 1], points_[i]));
    return best - extra_;
}

float Shape::hillsDistance(Vec2 p) const {
    const float period = radii_.x;
    float height = extra_, slope = 0;
    for (const Wave& w : waves_) {
        const float k = kTwoPi * w.cycles / period;
        height += w.amplitude * std::sin(k * p.x + w.phase);
        slope += w.amplitude * k * std::cos(k * p.x + w.phase);
    }
    // Dividing by the slope term turns a vertical gap into an approximate perpendicular one: 10
    // below a curve of slope 1 gives about -7.07.
    return (height - p.y) / std::sqrt(1.0f + slope * slope);
}

Bounds Shape::bounds() const {
    switch (kind_) {
        case Kind::Egg: {
            const float wide = radii_.x * (1.0f + std::fabs(extra_));
            return {centre_.x - wide, centre_.y - radii_.y, centre_.x + wide, centre_.y + radii_.y};
        }
        case Kind::Circle:
        case Kind::Ellipse:
        case Kind::Box:
            return {centre_.x - radii_.x, centre_.y - radii_.y, centre_.x + radii_.x, centre_.y + radii_.y};
        case Kind::Polygon:
            return pointBounds(points_, 0);
        case Kind::Polyline:
            return pointBounds(points_, extra_);
        case Kind::Hills: {
            float reach = 0;
            for (const Wave& w : waves_) reach += std::fabs(w.amplitude);
            // The curve cannot rise above base minus the summed amplitudes: base 300 with waves of
            // 10 and 5 gives a top of 285. The other sides are open.
            return {-kFar, extra_ - reach, kFar, kFar};
        }
    }
    return {0, 0, 0, 0};
}

Vec2 Shape::centre() const { return centre_; }

}  // namespace assetgen
