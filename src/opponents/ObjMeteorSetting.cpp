#include "opponents/ObjMeteorSetting.hpp"

#include <cmath>

#include "opponents/TemplateCopies.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"

namespace game {

// At creation, not at start-up: a copy can be hit in the physics step of its very first frame,
// before its start-up has run.
void ObjMeteorSetting::onCreate() {
    _AudioPlayer = get<engine::CuePlayer>();
    animator_ = get<engine::Animator>();
}

void ObjMeteorSetting::start() {
    const auto slot = static_cast<std::size_t>(_ItemName);
    if (_ItemName != ItemName::None && (slot > _ReinforcedItem.size() || _ReinforcedItem[slot - 1].empty()))
        engine::Log::error("ObjMeteorSetting \"" + gameObject().path() + "\": _ReinforcedItem has no template for " +
                           engine::EnumNames<ItemName>::names[slot]);
}

void ObjMeteorSetting::onSpawned() {
    _CactusFlower_Flag = true;
    // A shell opened in an earlier appearance comes back closed.
    if (!_Shell_Flag) {
        _Shell_Flag = true;
        gameObject().setTag(kClosedShellTag);
    }
}

void ObjMeteorSetting::lateUpdate() {
    // Unlike the enemies, gimmicks go on turning while the game is paused.
    if (!_RotateOdj_Flag) return;
    transform().setLocalRotation(std::fmod(transform().localRotation() + kSpinDegreesPerFrame, 360.0f));
}

void ObjMeteorSetting::onTriggerEnter(engine::GameObject& other) {
    _CollisionTagName = other.tag();
    const std::string& own = gameObject().tag();
    if (own == "Gimmick_Normal") TriggerNormalMeteor();
    else if (own == "Gimmick_Disability") TriggerNoDestory();
    else if (own == "Gimmick_NoDamage") PoolingGimmick();
    else if (own == "Gimmick_ItemMeteor") TriggerItemMeteor();
    else if (own == kClosedShellTag) TriggerItemMeteorAnimation();
    else if (own == "Gimmick_CactusFlower") TriggerItemCactusFlower();
    else if (own == "Item_ShootingStar" || own == "Item_Shield" || own == "Item_Recovery" || own == "Item_Duvivozar")
        TriggerReinforcedItem();
}

bool ObjMeteorSetting::hitByShot() const {
    return _CollisionTagName == "Player_Bullet_01" || _CollisionTagName == "Player_Bullet_02" ||
           _CollisionTagName == "Player_Invincible";
}

bool ObjMeteorSetting::atBoundary() const { return _CollisionTagName == "Respawn"; }

void ObjMeteorSetting::TriggerNormalMeteor() {
    if (hitByShot()) spark();
    else if (atBoundary()) world().pool().despawn(gameObject());
}

void ObjMeteorSetting::TriggerNoDestory() { TriggerNormalMeteor(); }

void ObjMeteorSetting::PoolingGimmick() {
    if (atBoundary()) world().pool().despawn(gameObject());
}

bool ObjMeteorSetting::releaseItemOnShot() {
    if (atBoundary()) {
        world().pool().despawn(gameObject());
        return false;
    }
    if (!hitByShot()) return false;
    playCue(kAppearCue);
    createCopy(world(), _DamageEffect, transform().position(), transform().rotation());
    _isAppearReinforcedItem();
    return true;
}

void ObjMeteorSetting::TriggerItemMeteor() {
    if (!releaseItemOnShot()) return;
    if (auto* collider = get<engine::Collider2D>()) collider->setEnabled(false);
    if (auto* body = get<engine::Body2D>()) body->setVelocity({0, 0});
    // Broken for good. The pool would hand an inactive copy out again, untouchable, so it goes
    // for the rest of the battle, in the next frame: a second hit of this step still reaches it.
    gameObject().setActive(false);
    engine::World& w = world();
    w.post([&w, broken = gameObject().handle()] {
        if (engine::GameObject* o = broken.get()) w.destroy(*o);
    });
}

void ObjMeteorSetting::TriggerItemMeteorAnimation() {
    if (!releaseItemOnShot()) return;
    setShotAnimation();
    _Shell_Flag = false;
    startRoutine(DelayChangeObjTag());
}

// Other hits of the same step still find a closed shell and release an item each.
engine::Routine ObjMeteorSetting::DelayChangeObjTag() {
    co_await engine::seconds(0.00001);
    gameObject().setTag(kOpenShellTag);
}

void ObjMeteorSetting::TriggerItemCactusFlower() {
    if (atBoundary()) {
        world().pool().despawn(gameObject());
        return;
    }
    if (!hitByShot()) return;
    if (_CactusFlower_Flag) {
        playCue(kAppearCue);
        _isAppearReinforcedItem();
        _CactusFlower_Flag = false;
    } else {
        spark();
    }
    setShotAnimation();
}

void ObjMeteorSetting::TriggerReinforcedItem() {
    if (_CollisionTagName == "Player" || _CollisionTagName == "Player_Invincible" || atBoundary())
        world().pool().despawn(gameObject());
}

void ObjMeteorSetting::_isAppearReinforcedItem() {
    if (_ItemName == ItemName::None) return;
    const auto slot = static_cast<std::size_t>(_ItemName);
    if (slot > _ReinforcedItem.size()) return;  // reported at start-up
    // The star always flies level; the others keep the angle a spinning meteor had.
    const float rotation = _ItemName == ItemName::ShootingStar ? 0 : transform().rotation();
    spawnPooled(world(), _ReinforcedItem[slot - 1], transform().position(), rotation);
}

void ObjMeteorSetting::spark() {
    playCue(kSparkCue);
    createCopy(world(), _DamageEffect, transform().position(), transform().rotation());
}

void ObjMeteorSetting::playCue(const char* cue) {
    if (_AudioPlayer) _AudioPlayer->play(cue);
}

void ObjMeteorSetting::setShotAnimation() {
    if (animator_) animator_->setBool("Shot", true);
}

}  // namespace game
