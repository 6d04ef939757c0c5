/*
 * Gives an enemy two independent timers at each spawn, one ending in a flight and one in a shot.
 * Start-up prepares the scaled speed and the neighbouring components that both routines read once
 * their waits are over.
 */
#include "opponents/EneMoveConfig.hpp"

#include "opponents/EneBasicSetting.hpp"
#include "opponents/Flight.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "state/SceneNames.hpp"

namespace game {

void EneMoveConfig::start() {
    _EneBasicSetting = get<EneBasicSetting>();
    _AudioPlayer = get<engine::CuePlayer>();
    // Once in the copy's life, so a reused copy keeps its speed.
    flightSpeed_ = _move_speed * Flight::kSpeedScale;
    // The tutorial's enemies stand in its scene and are never handed out by the pool.
    if (world().activeSceneName() == kTutorialScene) startRoutines();
}

void EneMoveConfig::onSpawned() {
    Flight::hold(*this);
    startRoutines();
}

void EneMoveConfig::startRoutines() {
    // Both waits count from the same moment: with a move wait of 1 and an attack wait of 3, the
    // shot comes two seconds after the flight begins.
    startRoutine(EneMoveDirection());
    startRoutine(EneAttackDirection());
}

engine::Routine EneMoveConfig::EneMoveDirection() {
    return Flight::waitThenFly(*this, _WaitMoveTime, [this]() -> std::optional<engine::Vec2> {
        const auto vector = directionVector(_MoveDirection);
        if (!vector) return std::nullopt;
        // An authored speed of 2 is stored as 0.5, so `Left`, (-10, 0), flies at (-5, 0).
        return *vector * flightSpeed_;
    });
}

engine::Routine EneMoveConfig::EneAttackDirection() {
    co_await engine::seconds(_WaitAttackTime);
    if (!_EneBasicSetting) co_return;
    switch (_AttackDirection) {
        case AttackDirection::Normal: _EneBasicSetting->EneBulletAttack01(); break;
        case AttackDirection::Straight: _EneBasicSetting->EneBulletAttack02(); break;
        case AttackDirection::Tricky: _EneBasicSetting->EneBulletAttack03(); break;
        // Leaves before the cue, so an enemy that does not attack makes no shooting sound.
        default: co_return;
    }
    if (_AudioPlayer) _AudioPlayer->play(kShootCue);
}

}  // namespace game
