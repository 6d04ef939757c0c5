/*
 * Maps the property names that curves may use to functions that write one float to a game object.
 * The controller reader looks a name up once and copies the setter into the curve. The animator
 * then calls it with the curve's value whenever curves are applied.
 */
#include "platform/engine/AnimatorProperties.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace engine {
namespace {

// The axis is a template argument, so one body serves x, y and z. Reading the vector and writing
// it back keeps the other two axes, which lets separate curves drive each of them.
template <float Vec3::*Axis>
AnimatorProperties::Setter localPosition() {
    return [](GameObject& o, float v) {
        Vec3 p = o.transform().localPosition();
        p.*Axis = v;
        o.transform().setLocalPosition(p);
    };
}

template <float Vec3::*Axis>
AnimatorProperties::Setter localScale() {
    return [](GameObject& o, float v) {
        Vec3 s = o.transform().localScale();
        s.*Axis = v;
        o.transform().setLocalScale(s);
    };
}

template <float Vec2::*Axis>
AnimatorProperties::Setter anchoredPosition() {
    return [](GameObject& o, float v) {
        // On an object without a RectTransform the curve has no effect.
        if (auto* rt = o.get<RectTransform>()) rt->anchoredPosition.*Axis = v;
    };
}

}  // namespace

AnimatorProperties::AnimatorProperties() {
    add("position.x", localPosition<&Vec3::x>());
    add("position.y", localPosition<&Vec3::y>());
    add("position.z", localPosition<&Vec3::z>());
    add("scale.x", localScale<&Vec3::x>());
    add("scale.y", localScale<&Vec3::y>());
    add("scale.z", localScale<&Vec3::z>());
    add("rotation", [](GameObject& o, float v) { o.transform().setLocalRotation(v); });
    add("anchoredPosition.x", anchoredPosition<&Vec2::x>());
    add("anchoredPosition.y", anchoredPosition<&Vec2::y>());
}

AnimatorProperties& AnimatorProperties::instance() {
    static AnimatorProperties properties;
    return properties;
}

const AnimatorProperties::Setter* AnimatorProperties::find(const std::string& name) const {
    auto it = setters_.find(name);
    return it == setters_.end() ? nullptr : &it->second;
}

std::string AnimatorProperties::list() const {
    std::string out;
    // Names come out in the map's sorted order, with a comma before each but the first.
    for (const auto& [name, set] : setters_) out += (out.empty() ? "" : ", ") + name;
    return out;
}

}  // namespace engine
