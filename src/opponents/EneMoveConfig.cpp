#include "opponents/EneMoveConfig.hpp"

#include "opponents/EneBasicSetting.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"

namespace game {

void EneMoveConfig::start() {
    _EneBasicSetting = get<EneBasicSetting>();
    _AudioPlayer = get<engine::CuePlayer>();
    // Once in the copy's life, so a reused copy keeps its speed.
    _move_speed *= kSpeedFactor;
    // The tutorial's enemies stand in its scene and are never handed out by the pool.
    if (world().activeSceneName() == "TutorialScene") startRoutines();
}

void EneMoveConfig::onSpawned() {
    // The body would resume the velocity of the copy's last life; it waits still instead.
    if (auto* body = get<engine::Body2D>()) body->setVelocity({0, 0});
    startRoutines();
}

void EneMoveConfig::startRoutines() {
    startRoutine(EneMoveDirection());
    startRoutine(EneAttackDirection());
}

engine::Routine EneMoveConfig::EneMoveDirection() {
    co_await engine::seconds(_WaitMoveTime);
    const auto vector = directionVector(_MoveDirection);
    auto* body = get<engine::Body2D>();
    if (vector && body) body->setVelocity(*vector * _move_speed);
}

engine::Routine EneMoveConfig::EneAttackDirection() {
    co_await engine::seconds(_WaitAttackTime);
    if (!_EneBasicSetting) co_return;
    switch (_AttackDirection) {
        case AttackDirection::Normal: _EneBasicSetting->EneBulletAttack01(); break;
        case AttackDirection::Straight: _EneBasicSetting->EneBulletAttack02(); break;
        case AttackDirection::Tricky: _EneBasicSetting->EneBulletAttack03(); break;
        default: co_return;
    }
    if (_AudioPlayer) _AudioPlayer->play(kShootCue);
}

}  // namespace game
