/*
 * Keeps an object's placement relative to its parent and works out world values by walking up the
 * parents on each call. World setters convert to local values and go through the local setters,
 * which bump version_. Nothing is cached, so a moved parent shows in its children at once, though
 * their own version_ stays the same.
 */
#include "platform/engine/Transform.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"

namespace engine {
namespace {
Vec3 rotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    const float r = degrees * kDegToRad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    ++version_;
}
void Transform::setLocalRotation(float degrees) {
    localRotation_ = degrees;
    ++version_;
}
void Transform::setLocalScale(Vec3 s) {
    localScale_ = s;
    ++version_;
}

// Scale, then rotation, then translation: with scale 2, rotation 90 and position (10, 0), the
// point (1, 0) becomes (2, 0), (0, 2) and then (10, 2).
Vec3 Transform::transformPoint(Vec3 local) const {
    const Vec3 s = lossyScale();
    const Vec3 scaled{local.x * s.x, local.y * s.y, local.z * s.z};
    return position() + rotateZ(scaled, rotation());
}

// Undoes transformPoint in reverse order. An axis scaled to 0 has no inverse and gives 0 instead
// of a division by zero.
Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    const Vec3 d = rotateZ(world - position(), -rotation());
    const Vec3 s = lossyScale();
    return {s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0};
}

Vec3 Transform::position() const {
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform().transformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(Vec3 p) {
    const GameObject* parent = owner_.parent();
    setLocalPosition(parent ? parent->transform().inverseTransformPoint(p) : p);
}

float Transform::rotation() const {
    const GameObject* parent = owner_.parent();
    return parent ? parent->transform().rotation() + localRotation_ : localRotation_;
}

void Transform::setRotation(float degrees) {
    const GameObject* parent = owner_.parent();
    // Under a parent turned by 30, a world rotation of 90 is stored as 60.
    setLocalRotation(parent ? degrees - parent->transform().rotation() : degrees);
}

Vec3 Transform::lossyScale() const {
    const GameObject* parent = owner_.parent();
    if (!parent) return localScale_;
    const Vec3 p = parent->transform().lossyScale();
    return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

}  // namespace engine
