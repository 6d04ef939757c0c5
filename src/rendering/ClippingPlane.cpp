/*
 * Each late update rewrites the plane in the sprite's material from the object's current position
 * and rotation.
 */
#include "rendering/ClippingPlane.hpp"

#include <cmath>

#include "platform/engine/GameObject.hpp"

namespace game {

void ClippingPlane::lateUpdate() {
    engine::SpriteRenderer* sprite = mat.get();
    if (!sprite) return;
    const engine::Transform& t = transform();
    const float rad = t.rotation() * engine::kDegToRad;
    // The up direction (0, 1, 0) turned by the rotation: 90 degrees gives (-1, 0, 0).
    const engine::Vec3 normal{-std::sin(rad), std::cos(rad), 0};
    const engine::Vec3 at = t.position();
    // Puts the object's position on the plane: unrotated at y = 2 this is -2.
    const float distance = -(normal.x * at.x + normal.y * at.y + normal.z * at.z);
    sprite->material.setVector(engine::Material::kPlane, {normal.x, normal.y, normal.z, distance});
}

}  // namespace game
