/*
 * Connects a component to its object and world: enabling it runs the hooks and queues its start,
 * and its routines are handed to the world's scheduler with the component as owner.
 */
#include "platform/engine/Component.hpp"

#include "platform/engine/World.hpp"

namespace engine {

World& Component::world() const { return object_->world(); }
Transform& Component::transform() const { return object_->transform(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // On a dormant or inactive object only the flag changes, and no hook runs from here.
    if (!object_->awake() || !object_->activeInHierarchy()) return;
    if (on) {
        onEnable();
        if (!started_ && !startQueued_) world().queueStart(*this);
    } else {
        onDisable();
    }
}

RoutineId Component::startRoutine(Routine routine) {
    // An inactive object cannot run routines, as it would be stopped at once anyway.
    if (!object_->activeInHierarchy()) return 0;
    return world().routines().start(*this, std::move(routine), world().time().frameCount());
}

void Component::stopRoutine(RoutineId id) {
    // Id 0 is what startRoutine returns for an inactive object, so it is ignored here.
    if (id != 0) world().routines().stop(id);
}

void Component::stopAllRoutines() { world().routines().stopOwnedBy(*this); }

bool Component::routineRunning(RoutineId id) const { return id != 0 && world().routines().running(id); }

}  // namespace engine
