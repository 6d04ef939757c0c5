#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/engine/Math.hpp"

namespace engine {

// Named values that a sprite's drawing reads ("_OutlineColor", "_Plane"), set by components;
// a name never set is absent, so its part of the drawing is left out.
class Material {
public:
    // The outline around the sprite's shape, in this colour.
    static constexpr const char* kOutlineColor = "_OutlineColor";
    // The plane (normal x, y, z, distance) whose front side is cut away.
    static constexpr const char* kPlane = "_Plane";

    void setVector(const std::string& name, Vec4 value) { vectors_[name] = value; }
    // nullptr when the name was never set.
    const Vec4* vector(std::string_view name) const;

private:
    std::map<std::string, Vec4, std::less<>> vectors_;
};

}  // namespace engine
