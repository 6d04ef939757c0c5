#include "opponents/EneBasicSetting.hpp"

#include <cmath>

#include "opponents/TemplateCopies.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "state/SceneNames.hpp"

namespace game {

// A copy handed out in one frame may be shot in the next frame's physics step, before its
// start-up: what a defeat needs is taken when the copy is made.
void EneBasicSetting::onCreate() {
    _EneNomalController = get<engine::Animator>();
    _AudioPlayer = get<engine::CuePlayer>();
    _GameOdjTag = gameObject().tag();
}

void EneBasicSetting::start() { _TutorialFlag = world().activeSceneName() == kTutorialScene; }

void EneBasicSetting::onSpawned() {
    // A reused copy may come from a defeat: touchable again and under its own name.
    setTouchable(true);
    gameObject().setTag(_GameOdjTag);
}

void EneBasicSetting::lateUpdate() {
    // A step per rendered frame; a paused game shows a still picture.
    if (!_RotateOdj_Flag || world().time().timeScale() == 0) return;
    transform().setLocalRotation(std::fmod(transform().localRotation() + kSpinDegreesPerFrame, 360.0f));
}

void EneBasicSetting::onTriggerEnter(engine::GameObject& other) {
    if (other.compareTag("Player_Bullet_01") || other.compareTag("Player_Bullet_02") ||
        other.compareTag("Player_Invincible")) {
        DestroyEneObj();
    } else if (other.compareTag("Respawn")) {
        world().pool().despawn(gameObject());
    }
}

void EneBasicSetting::DestroyEneObj() { startRoutine(defeatSequence()); }

engine::Routine EneBasicSetting::defeatSequence() {
    if (_AudioPlayer) _AudioPlayer->play(kDefeatCue);
    createCopy(world(), _DamageEffect, transform().position(), transform().rotation());
    if (_EneNomalController) _EneNomalController->setBool("Flag_isDestroy", true);
    setTouchable(false);
    co_await engine::seconds(kDefeatSeconds);
    // A shot renamed the enemy "Respawn" so nothing scores twice; it leaves under its own name.
    gameObject().setTag(_GameOdjTag);
    // Despawning deactivates, which also takes the tutorial's unpooled scene enemies away.
    world().pool().despawn(gameObject());
}

void EneBasicSetting::EneBulletAttack01() { fireBullet(1); }
void EneBasicSetting::EneBulletAttack02() { fireBullet(2); }
void EneBasicSetting::EneBulletAttack03() { fireBullet(3); }

void EneBasicSetting::fireBullet(std::size_t slot) {
    if (slot > _EneBulletType.size()) return;
    spawnPooled(world(), _EneBulletType[slot - 1], transform().position(), kBulletRotation);
}

void EneBasicSetting::setTouchable(bool on) {
    if (auto* collider = get<engine::Collider2D>()) collider->setEnabled(on);
    if (auto* body = get<engine::Body2D>()) body->setSimulated(on);
}

}  // namespace game
