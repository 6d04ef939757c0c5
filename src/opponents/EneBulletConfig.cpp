#include "opponents/EneBulletConfig.hpp"

#include "opponents/Flight.hpp"

namespace game {

void EneBulletConfig::start() {
    // Once in the copy's life, so a reused bullet keeps its speed.
    flightSpeed_ = _move_speed * Flight::kSpeedScale;
}

void EneBulletConfig::onSpawned() {
    Flight::hold(*this);
    startRoutine(EneMoveDirection());
}

engine::Routine EneBulletConfig::EneMoveDirection() {
    return Flight::waitThenFly(*this, _WaitMoveTime, [this]() -> std::optional<engine::Vec2> {
        const auto vector = flightDirectionVector(_MoveDirection);
        if (!vector) return std::nullopt;
        return *vector * flightSpeed_;
    });
}

}  // namespace game
