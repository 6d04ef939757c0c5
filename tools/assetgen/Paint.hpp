#pragma once
#include <vector>

#include "tools/assetgen/Color.hpp"
#include "tools/assetgen/Vec2.hpp"

namespace assetgen {

// What fills a shape: one colour or a linear or radial gradient through colour stops.
class Paint {
public:
    struct Stop {
        float at;  // 0..1 along the gradient
        Color color;
    };

    static Paint solid(Color c);
    static Paint linear(Vec2 from, Vec2 to, std::vector<Stop> stops);
    static Paint radial(Vec2 centre, float radius, std::vector<Stop> stops);

    Color at(Vec2 p) const;  // p in the shape's own coordinates
    bool isSolid() const { return kind_ == Kind::Solid; }
    // The same paint with every colour's alpha multiplied by factor.
    Paint fadedBy(float factor) const;

private:
    enum class Kind { Solid, Linear, Radial };
    Color sample(float t) const;

    Kind kind_ = Kind::Solid;
    Vec2 from_, to_;
    float radius_ = 1;
    std::vector<Stop> stops_;
};

}  // namespace assetgen
