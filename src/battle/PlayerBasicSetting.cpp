#include "battle/PlayerBasicSetting.hpp"

#include <algorithm>

#include "audio/AudioBgmManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "battle/BulletGauge.hpp"
#include "frontend/ItemSelect.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/services/Vibration.hpp"
#include "state/SaveData.hpp"
#include "state/SceneNames.hpp"

namespace game {

void PlayerBasicSetting::start() {
    _ID_SelectItem01 = ItemSelect::_Sortie_01;
    _AudioPlayer = get<engine::CuePlayer>();
    const SaveData save = SaveData::of(world());
    if (auto* animator = get<engine::Animator>()) animator->setInteger("DressupID", save.activeDressup().get());
    musicManager(_AudioBgmManager);
    if (world().activeSceneName() == kInGameScene) _IgnorePlayerShot = true;
    if (_DebugStart) _ID_SelectItem01 = _DebugItemID;
    save.debugMaxShootGage().set(0);
    chooseChargeSet();
    checkContent();
}

void PlayerBasicSetting::chooseChargeSet() {
    const bool quick = _ID_SelectItem01 == kQuickChargeItem;
    if (quick) _ChargeTime /= kQuickChargeDivisor;
    _ChargeStartSe = quick ? kChargeStartShortCue : kChargeStartCue;
    const auto& effects = quick ? _ChargeEffect_02 : _ChargeEffect_01;
    for (std::size_t i = 0; i < effects.size() && i < _ChargeEffect.size(); ++i) _ChargeEffect[i] = effects[i];
}

// The scene promises these; saying what is missing beats a character that silently never fires.
void PlayerBasicSetting::checkContent() const {
    const std::string where = "PlayerBasicSetting on \"" + gameObject().path() + "\": ";
    if (!_BulletGage) engine::Log::error(where + "no bullet gauge bar (_BulletGage)");
    if (_PlayerBullet.size() < 2 || _PlayerBullet[0].empty() || _PlayerBullet[1].empty())
        engine::Log::error(where + "_PlayerBullet needs the normal and the charge bullet");
    // Without the building effect the charge could not tell that it has started already.
    if (std::any_of(_ChargeEffect.begin(), _ChargeEffect.end(), [](const auto& effect) { return !effect; }))
        engine::Log::error(where + "the charge needs three effects: building, complete, release");
    if (_ChargeEffect_01.size() > _ChargeEffect.size() || _ChargeEffect_02.size() > _ChargeEffect.size())
        engine::Log::error(where + "more than three charge effects; the extra ones are not used");
}

void PlayerBasicSetting::update() {
    if (!chargeComplete()) MultiTapSystem();
    _TimeKeeper -= world().time().deltaTime();
    PlayerChargeShoot();
}

void PlayerBasicSetting::onPointerDown() { _Flag_BulletCharge = true; }

void PlayerBasicSetting::onPointerUp() { _Flag_BulletCharge = false; }

float PlayerBasicSetting::gauge() const { return _BulletGage ? BulletGauge::read(*_BulletGage.get()) : 0.0f; }

void PlayerBasicSetting::setGauge(float value) {
    if (_BulletGage) BulletGauge::write(*_BulletGage.get(), value);
}

bool PlayerBasicSetting::inShootingArea(engine::Vec3 world) const {
    return world.x >= _ShootTapAreaLeft && world.y <= _ShootTapAreaTop;
}

bool PlayerBasicSetting::touchToWorld(const engine::Touch& touch) {
    const engine::Camera* camera = engine::Camera::findMain(world());
    if (!camera) return false;
    mouseWorldPos = camera->screenToWorld(touch.screen);
    return true;
}

void PlayerBasicSetting::MultiTapSystem() {
    for (const engine::Touch& touch : world().input().touches()) {
        const bool running = world().time().timeScale() != 0;
        if (touch.phase == engine::TouchPhase::Ended) {
            // A refused tap (not allowed, cooling down, too little gauge) costs nothing.
            if (!_IgnorePlayerShot || _TimeKeeper > 0 || gauge() <= _ShootGageDown) continue;
            if (!touchToWorld(touch)) continue;
            if (inShootingArea(mouseWorldPos) && running) {
                showAt(_TapEffectUp, mouseWorldPos);
                PlayerNomalShoot();
            }
        } else if (touch.phase == engine::TouchPhase::Began) {
            if (!touchToWorld(touch)) continue;
            if (inShootingArea(mouseWorldPos) && running) showAt(_TapEffectDown, mouseWorldPos);
        }
    }
}

void PlayerBasicSetting::PlayerNomalShoot() {
    playCue(kShootCue);
    setGauge(gauge() - _ShootGageDown);
    engine::Vec3 aim = mouseWorldPos - transform().position();
    aim.z = 0;
    const engine::Vec3 direction = aim.normalized();
    launch(0, direction.xy() * _Speed);
    _TimeKeeper = _TimeCount;
    // While the shooting star lasts, shots cost nothing.
    if (SaveData::of(world()).debugMaxShootGage().get() == 1) setGauge(BulletGauge::kFull);
}

void PlayerBasicSetting::PlayerChargeShoot() {
    if (!_Flag_BulletCharge) {
        if (chargeComplete())
            releaseChargeShot();
        else
            cancelCharge();
        _ChargeTimeKeeper = 0;
        return;
    }
    // Too little gauge: the charge stalls where it is until the gauge refills.
    if (gauge() <= _ShootGageDown) return;
    _ChargeTimeKeeper += world().time().deltaTime();
    if (chargeComplete()) {
        // Complete: one tick of the vibrator as the building effect gives way to the ready one.
        if (playing(_ChargeEffect[0])) {
            if (auto* vibration = world().service<services::Vibration>())
                vibration->vibrate(services::Vibration::kShortPulse);
            _ChargeEffect[0]->stop();
            if (_ChargeEffect[1]) _ChargeEffect[1]->play();
        }
        return;
    }
    if (_ChargeTimeKeeper < _ChargeStartWaitTime || playing(_ChargeEffect[0])) return;
    setGuideLine(true);
    if (_AudioPlayer) _SoundEffectPlayback = _AudioPlayer->play(_ChargeStartSe);
    if (_ChargeEffect[0]) _ChargeEffect[0]->play();
}

bool PlayerBasicSetting::chargeComplete() const {
    // Summed frame times fall a little short of the charge time they add up to (90 × 1/60 s reads
    // 1.4999999 s), which would cost a whole frame more than the 1.5 s held.
    return _ChargeTimeKeeper >= _ChargeTime - kChargeTimeTolerance;
}

void PlayerBasicSetting::releaseChargeShot() {
    setGuideLine(false);
    playCue(kChargeShootCue);
    if (_ChargeEffect[1]) _ChargeEffect[1]->stop();
    if (_ChargeEffect[2]) _ChargeEffect[2]->play();
    // A complete charge is paid whatever the gauge holds.
    setGauge(gauge() - _ChargeShootGageDown);
    launch(1, engine::Vec2{1, 0} * _Speed);
}

void PlayerBasicSetting::cancelCharge() {
    if (auto* audio = world().service<engine::AudioEngine>()) audio->stop(_SoundEffectPlayback);
    setGuideLine(false);
    for (std::size_t i = 0; i < 2; ++i)
        if (playing(_ChargeEffect[i])) _ChargeEffect[i]->stop();
    // The press may have been a tap.
    MultiTapSystem();
}

void PlayerBasicSetting::launch(std::size_t index, engine::Vec2 velocity) {
    if (index >= _PlayerBullet.size() || _PlayerBullet[index].empty()) return;
    engine::GameObject& bullet = world().pool().spawn(_PlayerBullet[index].name, transform().position(), 0);
    _BulletClone_Normal = bullet.handle();
    if (auto* body = bullet.get<engine::Body2D>()) body->setVelocity(velocity);
}

void PlayerBasicSetting::playCue(const std::string& cue) {
    if (_AudioPlayer) _AudioPlayer->play(cue);
}

void PlayerBasicSetting::showAt(engine::ComponentHandle<engine::ParticleEffect>& effect, engine::Vec3 world) {
    if (!effect) return;
    effect->gameObject().transform().setPosition({world.x, world.y, 0});
    effect->play();
}

bool PlayerBasicSetting::playing(const engine::ComponentHandle<engine::ParticleEffect>& effect) {
    return effect && effect->emitting();
}

void PlayerBasicSetting::setGuideLine(bool shown) {
    if (engine::GameObject* line = _ShotGuideLine.get()) line->setActive(shown);
}

}  // namespace game
