/*
 * Moves an object by a chain of tweens to random points, then sends it to a fixed exit. A routine
 * issues the moves while the update counts down the lifetime; they share one flag, which other
 * code may clear too.
 */
#include "opponents/EneRandomMoveConfig.hpp"

#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"

namespace game {

void EneRandomMoveConfig::start() {
    _Direction = get<engine::SpriteRenderer>();
    startRoutine(RandomMove());
}

void EneRandomMoveConfig::update() {
    _SurvivalTime -= world().time().deltaTime();
    if (_SurvivalTime <= 0) _Move_Flag = false;
}

void EneRandomMoveConfig::DisableMoveFlag() { _Move_Flag = false; }

engine::Routine EneRandomMoveConfig::RandomMove() {
    // Tested only between moves: if the time runs out at 5 seconds during a move lasting from 3 to
    // 7, the exit begins at 7.
    while (_Move_Flag) {
        auto& random = world().random();
        const float x = random.range(_ScreenSize_Under.x, _ScreenSize_Top.x);
        const float y = random.range(_ScreenSize_Under.y, _ScreenSize_Top.y);
        const float duration = random.range(_MoveTime_Under, _MoveTime_Top);
        faceTowards(x);
        world().tweens().move(gameObject(), {x, y, 0}, duration);
        co_await engine::seconds(duration);
        _LastPositionX = x;
    }
    world().tweens().move(gameObject(), kExitPoint, kExitSeconds);
}

void EneRandomMoveConfig::faceTowards(float targetX) {
    // The picture looks left; flipped, it looks right.
    if (!_Direction) return;
    // Equal positions match neither branch, so the picture keeps its facing.
    if (_LastPositionX < targetX)
        _Direction->flipX = true;
    else if (_LastPositionX > targetX)
        _Direction->flipX = false;
}

}  // namespace game
