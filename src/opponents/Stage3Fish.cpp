#include "opponents/Stage3Fish.hpp"

#include "opponents/MoveDirection.hpp"

#include "platform/engine/Physics.hpp"
#include "platform/engine/SpriteRenderer.hpp"

namespace game {

void Stage3Fish::start() {
    _Picture = get<engine::SpriteRenderer>();
    _move_speed *= kSpeedFactor;
    startRoutine(EneMoveDirection());
}

engine::Routine Stage3Fish::EneMoveDirection() {
    co_await engine::seconds(_WaitMoveTime);
    // Both settings swim left; only the picture differs.
    if (auto* body = get<engine::Body2D>()) body->setVelocity(*directionVector(game::MoveDirection::Left) * _move_speed);
    if (_Picture) _Picture->flipX = _MoveDirection == MoveDirection::ReverseLeft;
}

}  // namespace game
