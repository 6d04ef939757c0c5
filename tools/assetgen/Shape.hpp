#pragma once
#include <vector>

#include "tools/assetgen/Bounds.hpp"
#include "tools/assetgen/Vec2.hpp"

namespace assetgen {

// A filled region described by its signed distance (negative inside, in the shape's own units),
// which gives anti-aliased edges, strokes and outlines from one function.
class Shape {
public:
    struct Wave {
        float amplitude;
        float cycles;  // whole cycles over the period, so the curve tiles
        float phase;   // radians
    };

    static Shape circle(Vec2 centre, float radius);
    static Shape ellipse(Vec2 centre, float radiusX, float radiusY);
    // An ellipse whose width grows towards the bottom by taper (0.15 is a hen's egg).
    static Shape egg(Vec2 centre, float radiusX, float radiusY, float taper);
    static Shape box(Vec2 topLeft, Vec2 size, float cornerRadius);
    static Shape polygon(std::vector<Vec2> points);
    // A chain of segments with round ends, width wide.
    static Shape polyline(std::vector<Vec2> points, float width);
    // The area below the curve y = base + sum of sine waves that repeat every period pixels.
    static Shape hills(float base, std::vector<Wave> waves, float period);

    float distance(Vec2 p) const;
    Bounds bounds() const;
    Vec2 centre() const;

private:
    enum class Kind { Circle, Ellipse, Egg, Box, Polygon, Polyline, Hills };
    explicit Shape(Kind kind) : kind_(kind) {}

    static float ellipseDistance(Vec2 q, Vec2 radii);
    float polygonDistance(Vec2 p) const;
    float polylineDistance(Vec2 p) const;
    float hillsDistance(Vec2 p) const;

    Kind kind_;
    Vec2 centre_;
    Vec2 radii_;  // circle: x; ellipse: both; box: half size
    float extra_ = 0;  // box corner radius, polyline half width, egg taper, hills base (period in radii_.x)
    std::vector<Vec2> points_;
    std::vector<Wave> waves_;
};

}  // namespace assetgen
