/*
 * Turns off contact between the listed layer pairs when the component is created.
 */
#include "platform/engine/PhysicsLayers.hpp"

#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"

namespace engine {

void PhysicsLayers::onCreate() {
    for (const auto& pair : apart) world().physics().setLayersTouch(pair[0], pair[1], false);
}

}  // namespace engine
