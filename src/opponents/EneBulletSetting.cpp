#include "opponents/EneBulletSetting.hpp"

#include "opponents/TemplateCopies.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"

namespace game {

void EneBulletSetting::start() { _AudioPlayer = get<engine::CuePlayer>(); }

void EneBulletSetting::onTriggerEnter(engine::GameObject& other) {
    if (other.compareTag("Player_Bullet_01") || other.compareTag("Player_Bullet_02") ||
        other.compareTag("Player_Invincible")) {
        shotDown();
    } else if (other.compareTag("Respawn")) {
        world().pool().despawn(gameObject());
    }
}

void EneBulletSetting::onSpawned() {
    // A shot-down copy is inactive, and the pool hands out inactive copies again: it must come
    // back able to hit.
    if (auto* collider = get<engine::Collider2D>()) collider->setEnabled(true);
}

void EneBulletSetting::shotDown() {
    // Two shots in one physics step reach a bullet that is already gone: one cue, one effect.
    if (!gameObject().activeSelf()) return;
    if (_AudioPlayer) _AudioPlayer->play(kShotDownCue);
    createCopy(world(), _DamageEffect, transform().position(), transform().rotation());
    if (auto* collider = get<engine::Collider2D>()) collider->setEnabled(false);
    if (auto* body = get<engine::Body2D>()) body->setVelocity({0, 0});
    gameObject().setActive(false);
}

}  // namespace game
