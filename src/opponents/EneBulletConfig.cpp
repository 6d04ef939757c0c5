#include "opponents/EneBulletConfig.hpp"

#include "platform/engine/Physics.hpp"

namespace game {

void EneBulletConfig::start() {
    // Once in the copy's life, so a reused bullet keeps its speed.
    _move_speed *= kSpeedFactor;
}

void EneBulletConfig::onSpawned() {
    // A reused copy waits still instead of resuming its last flight.
    if (auto* body = get<engine::Body2D>()) body->setVelocity({0, 0});
    startRoutine(EneMoveDirection());
}

engine::Routine EneBulletConfig::EneMoveDirection() {
    co_await engine::seconds(_WaitMoveTime);
    const auto vector = flightDirectionVector(_MoveDirection);
    auto* body = get<engine::Body2D>();
    if (vector && body) body->setVelocity(*vector * _move_speed);
}

}  // namespace game
