/*
 * Colours a point by reducing it to one number t along a gradient and blending the two colour
 * stops around it. The factories set the fields their kind needs, at() computes t from them and
 * sample() looks up the colour. A gradient needs at least one stop, in ascending order of at,
 * because sample() walks the list front to back without sorting or checking it.
 */
#include "tools/assetgen/Paint.hpp"

#include <algorithm>

namespace assetgen {

Paint Paint::solid(Color c) {
    Paint p;
    p.stops_ = {{0, c}};
    return p;
}

Paint Paint::linear(Vec2 from, Vec2 to, std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Linear;
    p.from_ = from;
    p.to_ = to;
    p.stops_ = std::move(stops);
    return p;
}

Paint Paint::radial(Vec2 centre, float radius, std::vector<Stop> stops) {
    Paint p;
    p.kind_ = Kind::Radial;
    p.from_ = centre;
    // The floor keeps at() from dividing by zero.
    p.radius_ = std::max(radius, 0.01f);
    p.stops_ = std::move(stops);
    return p;
}

Color Paint::at(Vec2 p) const {
    switch (kind_) {
        case Kind::Solid:
            return stops_[0].color;
        case Kind::Linear: {
            const Vec2 axis = to_ - from_;
            const float lengthSquared = axis.dot(axis);
            // Projects p onto the axis: from (0,0) to (10,0), the point (5,3) gives 50/100 = 0.5.
            // Equal end points give t = 0 instead of a division by zero.
            return sample(lengthSquared > 0 ? (p - from_).dot(axis) / lengthSquared : 0.0f);
        }
        case Kind::Radial:
            return sample((p - from_).length() / radius_);
    }
    return stops_[0].color;
}

Color Paint::sample(float t) const {
    if (t <= stops_.front().at) return stops_.front().color;
    for (size_t i = 1; i < stops_.size(); ++i) {
        // Two stops at one position make a hard edge: with stops at 0, 0.5, 0.5 and 1, t = 0.5
        // ends on the second, while t = 0.6 blends from the third.
        if (t <= stops_[i].at) {
            const float span = stops_[i].at - stops_[i - 1].at;
            return Color::lerp(stops_[i - 1].color, stops_[i].color, span > 0 ? (t - stops_[i - 1].at) / span : 1.0f);
        }
    }
    return stops_.back().color;
}

Paint Paint::fadedBy(float factor) const {
    Paint p = *this;
    for (Stop& s : p.stops_) s.color = s.color.withAlpha(factor);
    return p;
}

}  // namespace assetgen
