#include "opponents/EneMoveHoming.hpp"

#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"

namespace game {

void EneMoveHoming::onSpawned() {
    if (auto* body = get<engine::Body2D>()) body->setVelocity({0, 0});
    startRoutine(EneHomingDirection());
}

engine::Routine EneMoveHoming::EneHomingDirection() {
    co_await engine::seconds(_WaitMoveTime);
    const engine::GameObject* player = world().find(kPlayerName);
    auto* body = get<engine::Body2D>();
    if (!player || !body) co_return;
    const engine::Vec2 toPlayer = (player->transform().position() - transform().position()).xy();
    // Standing on the spawn point leaves the difference zero, and so the velocity.
    body->setVelocity(toPlayer.normalized() * _move_speed);
}

}  // namespace game
