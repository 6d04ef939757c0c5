/*
 * Gives the bubble one push at start-up and removes it at the boundary.
 */
#include "opponents/Stage3Bubble.hpp"

#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"

namespace game {

void Stage3Bubble::start() {
    // Changes the field itself: the default 0.4 becomes 0.1, and the push of -10 makes that a
    // velocity of -1 along x.
    _move_speed *= kSpeedFactor;
    if (auto* body = get<engine::Body2D>()) body->setVelocity({kPush * _move_speed, 0});
}

void Stage3Bubble::onTriggerEnter(engine::GameObject& other) {
    if (other.compareTag("Respawn")) world().destroy(gameObject());
}

}  // namespace game
