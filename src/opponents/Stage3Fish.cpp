/*
 * Sends the fish off through a routine that start() launches once, using the shared flight helper
 * for the wait and the movement.
 */
#include "opponents/Stage3Fish.hpp"

#include "opponents/Flight.hpp"
#include "opponents/MoveDirection.hpp"
#include "platform/engine/SpriteRenderer.hpp"

namespace game {

void Stage3Fish::start() {
    _Picture = get<engine::SpriteRenderer>();
    // Must be set before the routine starts, as its callback reads it. `_move_speed` keeps the
    // authored value.
    flightSpeed_ = _move_speed * Flight::kSpeedScale;
    startRoutine(EneMoveDirection());
}

engine::Routine Stage3Fish::EneMoveDirection() {
    // Both settings swim left; only the picture differs.
    co_await Flight::waitThenFly(*this, _WaitMoveTime, [this]() -> std::optional<engine::Vec2> {
        // The `game::` prefix is needed, because the fish's own MoveDirection hides the shared
        // enum inside this class.
        return *directionVector(game::MoveDirection::Left) * flightSpeed_;
    });
    // Here the unprefixed name is the fish's own enum. Plain Left clears a flip that was already
    // set on the sprite.
    if (_Picture) _Picture->flipX = _MoveDirection == MoveDirection::ReverseLeft;
}

}  // namespace game
