#include "opponents/EneMoveHoming.hpp"

#include "opponents/Flight.hpp"
#include "platform/engine/World.hpp"

namespace game {

void EneMoveHoming::onSpawned() {
    Flight::hold(*this);
    startRoutine(EneHomingDirection());
}

engine::Routine EneMoveHoming::EneHomingDirection() {
    // Aimed once, unscaled, at where the player stands when the wait is over.
    return Flight::waitThenFly(*this, _WaitMoveTime, [this]() -> std::optional<engine::Vec2> {
        const engine::GameObject* player = world().find(kPlayerName);
        if (!player) return std::nullopt;
        const engine::Vec2 toPlayer = (player->transform().position() - transform().position()).xy();
        // Standing on the spawn point leaves the difference zero, and so the velocity.
        return toPlayer.normalized() * _move_speed;
    });
}

}  // namespace game
