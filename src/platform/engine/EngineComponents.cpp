/*
 * Binds component names to C++ types and their members in the one shared ComponentRegistry,
 * physics here and the rest through one function per area. The strings are what content spells, so
 * renaming one breaks the content that uses it.
 */
#include "platform/engine/EngineComponents.hpp"

#include "platform/engine/AnimationComponents.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ParticleEffect.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/PhysicsLayers.hpp"
#include "platform/engine/audio/AudioComponents.hpp"
#include "platform/engine/ui/UiComponents.hpp"

namespace engine {

void registerEngineComponents() {
    auto& r = ComponentRegistry::instance();
    // A property goes through its getter and setter, so a value set by name runs the same code as
    // a call from C++.
    r.add<Body2D>("Body2D").property("simulated", &Body2D::simulated, &Body2D::setSimulated);
    r.add<BoxCollider>("BoxCollider")
        .property("size", &BoxCollider::size, &BoxCollider::setSize)
        .property("offset", &BoxCollider::offset, &BoxCollider::setOffset)
        .property("layer", &BoxCollider::layer, &BoxCollider::setLayer);
    r.add<CircleCollider>("CircleCollider")
        .property("radius", &CircleCollider::radius, &CircleCollider::setRadius)
        .property("offset", &CircleCollider::offset, &CircleCollider::setOffset)
        .property("layer", &CircleCollider::layer, &CircleCollider::setLayer);
    // Bound as a bare member, so no setter runs when it is set.
    r.add<PhysicsLayers>("PhysicsLayers").field("apart", &PhysicsLayers::apart);
    registerUiComponents();
    registerAnimationComponents();
    registerAudioComponents();
    registerParticleComponents();
}

}  // namespace engine
