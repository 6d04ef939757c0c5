#pragma once
#include <cmath>

#include "tools/assetgen/Vec2.hpp"

namespace assetgen {

// A 2D placement made of translation, rotation, uniform scale and an optional mirror, so that
// signed distances scale by one factor and anti-aliasing stays one pixel wide everywhere.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // p' = (a*x + c*y + tx, b*x + d*y + ty)

    static Affine translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine rotateDegrees(float deg) {
        const float r = deg * 3.14159265f / 180.0f;
        return {std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
    }
    static Affine scale(float s) { return {s, 0, 0, s, 0, 0}; }
    static Affine mirrorX() { return {-1, 0, 0, 1, 0, 0}; }
    // Rotation by deg about centre.
    static Affine rotateAbout(Vec2 centre, float deg) {
        return translate(centre) * rotateDegrees(deg) * translate({-centre.x, -centre.y});
    }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine operator*(const Affine& o) const {  // this after o
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
                a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Affine inverse() const {
        const float det = a * d - b * c;
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    float scaleFactor() const { return std::sqrt(std::fabs(a * d - b * c)); }
};

}  // namespace assetgen
