/*
 * Picks an attack motion at random when an animator enters a state machine, through a function
 * registered by name.
 */
#include "opponents/RandomBehaviour.hpp"

#include "platform/engine/Animator.hpp"
#include "platform/engine/AnimatorBehaviours.hpp"
#include "platform/engine/World.hpp"

namespace game {

void RandomBehaviour::OnStateMachineEnter(engine::Animator& animator) {
    // The upper bound is exclusive: kMotions is 6, so the highest motion is 5.
    animator.setInteger(kParameter, animator.world().random().range(0, kMotions));
}

void RandomBehaviour::registerBehaviour() {
    engine::AnimatorBehaviours::instance().add(kName, &RandomBehaviour::OnStateMachineEnter);
}

}  // namespace game
