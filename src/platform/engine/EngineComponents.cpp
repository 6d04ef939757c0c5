#include "platform/engine/EngineComponents.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Physics.hpp"

namespace engine {

void registerEngineComponents() {
    auto& r = ComponentRegistry::instance();
    r.add<Body2D>("Body2D").property("simulated", &Body2D::simulated, &Body2D::setSimulated);
    r.add<BoxCollider>("BoxCollider").field("size", &BoxCollider::size).field("offset", &BoxCollider::offset);
    r.add<CircleCollider>("CircleCollider").field("radius", &CircleCollider::radius).field("offset", &CircleCollider::offset);
}

}  // namespace engine
