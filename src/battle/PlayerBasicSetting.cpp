/*
 * Runs the player character frame by frame: taps and a held press become bullets paid from the
 * gauge, and trigger contacts become pickups or damage. Pointer callbacks only set a flag, which
 * update turns into charging, release or cancelling. Effects that last, such as the star, the
 * protection after a hit and the blinking, are routines that wait on game time and talk to the
 * rest through member flags. The star also sets the object's tag and a saved flag that makes shots
 * free, so its start and its end must change the same state.
 */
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
#include "platform/engine/TweenManager.hpp"
#include "frontend/AlphaTween.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/services/Vibration.hpp"
#include "state/DebugFlags.hpp"
#include "state/SaveData.hpp"
#include "state/SceneNames.hpp"

namespace game {

void PlayerBasicSetting::start() {
    // Kept because chooseChargeSet can run again through takeSortieItem. Dividing this value gives
    // 1.5 / 1.5 = 1 s each time, where dividing `_ChargeTime` itself would shorten it further on
    // every call.
    authoredChargeTime_ = _ChargeTime;
    _ID_SelectItem01 = ItemSelect::_Sortie_01;
    _AudioPlayer = get<engine::CuePlayer>();
    const SaveData save = SaveData::of(world());
    if (auto* animator = get<engine::Animator>()) animator->setInteger("DressupID", save.activeDressup().get());
    musicManager(_AudioBgmManager);
    // Other scenes leave the flag as they find it; it lives in the sortie record and not in this
    // object.
    if (world().activeSceneName() == kInGameScene) _IgnorePlayerShot = true;
    // Has to come before chooseChargeSet, which reads the item to pick the charge time, the sound
    // and the effects.
    if (_DebugStart) _ID_SelectItem01 = _DebugItemID;
    // The flag is kept in the save data, so one left set by an earlier star would make shots free
    // from the start.
    save.debugMaxShootGage().set(0);
    if (!_InGameUIManager)
        if (engine::GameObject* o = world().find("UIManager"))
            if (auto* manager = o->get<InGameUIManager>()) _InGameUIManager = {o->handle(), manager};
    chooseChargeSet();
    checkContent();
}

// Reads the sortie item afresh and, unlike start, does not apply `_DebugItemID`.
void PlayerBasicSetting::takeSortieItem() {
    _ID_SelectItem01 = ItemSelect::_Sortie_01;
    chooseChargeSet();
}

void PlayerBasicSetting::chooseChargeSet() {
    const bool quick = _ID_SelectItem01 == kQuickChargeItem;
    _ChargeTime = quick ? authoredChargeTime_ / kQuickChargeDivisor : authoredChargeTime_;
    _ChargeStartSe = quick ? kChargeStartShortCue : kChargeStartCue;
    const auto& effects = quick ? _ChargeEffect_02 : _ChargeEffect_01;
    // Copies no more than both sides hold; a slot the chosen list does not reach keeps the effect
    // it had.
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
    // With a complete charge the lifted finger belongs to the charge shot, so its end must not
    // fire a normal shot as well.
    if (!chargeComplete()) MultiTapSystem();
    _TimeKeeper -= world().time().deltaTime();
    PlayerChargeShoot();
    DisableStarTime();
}

void PlayerBasicSetting::onPointerDown() { _Flag_BulletCharge = true; }

void PlayerBasicSetting::onPointerUp() { _Flag_BulletCharge = false; }

// Reading 0 without a bar means that neither a tap nor a charge gets past the comparison with
// `_ShootGageDown`.
float PlayerBasicSetting::gauge() const { return _BulletGage ? BulletGauge::read(*_BulletGage.get()) : 0.0f; }

void PlayerBasicSetting::setGauge(float value) {
    if (_BulletGage) BulletGauge::write(*_BulletGage.get(), value);
}

// Bounded on the left and at the top only; the area is open to the right and downwards.
bool PlayerBasicSetting::inShootingArea(engine::Vec3 world) const {
    return world.x >= _ShootTapAreaLeft && world.y <= _ShootTapAreaTop;
}

bool PlayerBasicSetting::touchToWorld(const engine::Touch& touch) {
    const engine::Camera* camera = engine::Camera::findMain(world());
    if (!camera) return false;
    // Kept in a member because PlayerNomalShoot aims at it, so the touch has to be converted just
    // before the shot is fired.
    mouseWorldPos = camera->screenToWorld(touch.screen);
    return true;
}

void PlayerBasicSetting::MultiTapSystem() {
    for (const engine::Touch& touch : world().input().touches()) {
        const bool running = world().time().timeScale() != 0;
        // The shot is fired when the finger lifts; touching down shows only a mark. The gauge must
        // exceed the price, so with a price of 40 a gauge of exactly 40 is refused.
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
    // Dropping the depth keeps the whole speed in the plane. A tap 3 to the right and 4 above
    // gives the direction (0.6, 0.8), and at speed 9 the velocity (5.4, 7.2).
    aim.z = 0;
    const engine::Vec3 direction = aim.normalized();
    launch(0, direction.xy() * _Speed);
    _TimeKeeper = _TimeCount;
    // While the shooting star lasts, shots cost nothing.
    if (SaveData::of(world()).debugMaxShootGage().get() == 1) setGauge(BulletGauge::kFull);
}

// Follows one press through its stages. With the default times, nothing shows for the first 0.4 s,
// then the guide line, sound and building effect start, and at 1.5 s the charge is complete. It
// then waits, however long the press lasts, and the shot leaves on the first update after the
// release.
void PlayerBasicSetting::PlayerChargeShoot() {
    if (!_Flag_BulletCharge) {
        if (chargeComplete())
            releaseChargeShot();
        else
            cancelCharge();
        // Cleared after the branch above, because chargeComplete reads it to tell a release from a
        // cancelled press.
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
            // The building effect doubles as the marker of this moment: once it is stopped the
            // test above fails, so the vibration comes once per charge.
            _ChargeEffect[0]->stop();
            if (_ChargeEffect[1]) _ChargeEffect[1]->play();
        }
        return;
    }
    // A playing building effect means that the charge has already been announced; without this
    // test the sound would start again every frame.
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
    // The charge shot ignores the touch position and flies along positive x.
    launch(1, engine::Vec2{1, 0} * _Speed);
}

// Runs on every frame without a press, not only when one ends, so its steps have to bear
// repetition.
void PlayerBasicSetting::cancelCharge() {
    if (auto* audio = world().service<engine::AudioEngine>()) audio->stop(_SoundEffectPlayback);
    setGuideLine(false);
    // The release effect is left out on purpose of the loop's range: the frame after a charge shot
    // comes through here too and would cut that effect short.
    for (std::size_t i = 0; i < 2; ++i)
        if (playing(_ChargeEffect[i])) _ChargeEffect[i]->stop();
    // The press may have been a tap.
    MultiTapSystem();
}

void PlayerBasicSetting::launch(std::size_t index, engine::Vec2 velocity) {
    // Callers have already played the sound and changed the gauge, so a missing template costs the
    // same as a shot.
    if (index >= _PlayerBullet.size() || _PlayerBullet[index].empty()) return;
    engine::GameObject& bullet = world().pool().spawn(_PlayerBullet[index].name, transform().position(), 0);
    // Holds the latest bullet of either kind, the charge bullet included.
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

InGameUIManager* PlayerBasicSetting::ui() { return _InGameUIManager.get(); }

void PlayerBasicSetting::onTriggerEnter(engine::GameObject& other) {
    const std::string& tag = other.tag();
    // What the character passes through: its own shots and the harmless gimmicks.
    if (tag == "Player_Bullet_01" || tag == "Player_Bullet_02" || tag == "Gimmick_NoDamage" ||
        tag == "Gimmick_Disability" || tag == "Gimmick_ItemMeteor" || tag == "Gimmick_ItemMeteorAnimation")
        return;
    // Items are tested before the protection flag, so they can be picked up while the character is
    // protected. Whatever has a tag not named here counts as a hit.
    if (tag == "Item_ShootingStar") GetShootingStar();
    else if (tag == "Item_Shield") pickShield();
    else if (tag == "Item_Recovery") pickRecovery();
    else if (tag == "Item_Duvivozar") pickDuvivozar();
    else if (!_InvisiblePlayer_Flag) PlayerEneDamage();
}

void PlayerBasicSetting::pickShield() {
    playCue("SE_In_Item_03");
    _Flag_Shield = true;
    // A second shield renews the first; it does not add to it.
    _ShieldDamage = _ShieldCount;
    playStatusEffect(1, true);
}

void PlayerBasicSetting::pickRecovery() {
    playCue("SE_In_Item_02");
    // Outside the battle scene the item still gives its sound and sparkle, but no life.
    if (world().activeSceneName() == kInGameScene)
        if (InGameUIManager* manager = ui()) manager->LifeUp();
    playStatusEffect(2, true);
}

void PlayerBasicSetting::pickDuvivozar() {
    playCue("SE_In_Item_04");
    setGauge(BulletGauge::kFull);
    playStatusEffect(3, true);
}

void PlayerBasicSetting::onUseItemID06() {
    if (ItemSelect::_Sortie_02 != 6) return;
    const DebugFlags& debug = DebugFlags::current();
    // The upper bound is not drawn, so chance gives 0, 1 or 2. The development number is taken as
    // it is, and a value without a case does nothing.
    const int boon = debug.specialItemId6 ? debug.specialItemId6Num : world().random().range(0, 3);
    switch (boon) {
        case 0: GetShootingStar(); break;
        case 1: pickShield(); break;
        case 2: pickDuvivozar(); break;
        case 3: pickRecovery(); break;  // only through the development switch
        default: break;
    }
}

void PlayerBasicSetting::onUseItemID05() {
    playCue(kHealCue);
    playStatusEffect(2, true);
}

// The slots are 0 for the star, 1 for the shield, 2 for recovery and 3 for the full gauge. A slot
// that is absent or unset is skipped.
void PlayerBasicSetting::playStatusEffect(std::size_t index, bool on) {
    if (index >= _StatusEffect.size() || !_StatusEffect[index]) return;
    if (on) _StatusEffect[index]->play();
    else _StatusEffect[index]->stop();
}

void PlayerBasicSetting::GetShootingStar() { startRoutine(shootingStar()); }

engine::Routine PlayerBasicSetting::shootingStar() {
    // Set, not added: a second star picked up with 4 s left brings the time back to 10 s, not to
    // 14 s. If the star is still running normally, this and the sound are all that happens.
    _EnableStarTime = kStarSeconds;
    if (!_Flag_Star) {
        playStatusEffect(0, true);
        if (AudioBgmManager* m = _AudioBgmManager.get()) m->PlayInStarBgm();
        gameObject().setTag(kInvincibleTag);
        SaveData::of(world()).debugMaxShootGage().set(1);
        _Flag_Star = true;
    } else if (starEnding_) {
        // Renewed while it was running out: the pending end is void and the music comes back,
        // so the new star lasts its full time with its music.
        starEnding_ = false;
        // The earlier endStarAfter is still waiting and cannot be called back. If it was started
        // with 0, it wakes to find 1 here and leaves the renewed star alone.
        ++starEndGeneration_;
        if (AudioBgmManager* m = _AudioBgmManager.get()) m->PlayInStarBgm();
    }
    playCue("SE_In_Item_01");
    // Nothing follows this wait; it makes the function a coroutine, as its return type requires.
    co_await engine::nextFrame();
}

// One step of the star's count-down a frame; the end is begun once, not on every frame after.
void PlayerBasicSetting::DisableStarTime() {
    if (_EnableStarTime > 0) {
        _EnableStarTime -= world().time().deltaTime();
        return;
    }
    // Covers both the time without a star and the frames in which its end is already pending.
    if (!_Flag_Star || starEnding_) return;
    starEnding_ = true;
    if (AudioBgmManager* m = _AudioBgmManager.get()) m->StopInStarBgm();
    // `_Flag_Star`, the tag and the free shots stay until that routine has waited, so the star
    // protects for about 10 + 1.5 = 11.5 s.
    startRoutine(endStarAfter(starEndGeneration_));
}

engine::Routine PlayerBasicSetting::endStarAfter(int generation) {
    co_await engine::seconds(kStarEndSeconds);
    if (generation != starEndGeneration_ || !starEnding_) co_return;
    starEnding_ = false;
    _Flag_Star = false;
    playStatusEffect(0, false);
    gameObject().setTag(kPlayerTag);
    SaveData::of(world()).debugMaxShootGage().set(0);
}

void PlayerBasicSetting::PlayerEneDamage() { startRoutine(damageSequence()); }

// A star swallows the hit, a shield takes it in place of a life, and otherwise a life is lost. A
// hit on the shield still goes on to the shake, the blinking and the protection time below.
engine::Routine PlayerBasicSetting::damageSequence() {
    if (_Flag_Star) co_return;
    if (_Flag_Shield) {
        _ShieldDamage -= 1;
        playCue("SE_In_Player_Guard");
        // With the default `_ShieldCount` of 1 the first hit ends the shield; with 2 it would last
        // for two.
        if (_ShieldDamage <= 0) {
            _Flag_Shield = false;
            playStatusEffect(1, false);
        }
    } else {
        playCue("SE_In_Player_Damage");
        if (InGameUIManager* manager = ui()) manager->LifeDown();
        _PlayerDamageCount += 1;
    }
    // Tested after LifeDown, so the hit that empties the life gauge goes on to the destruction
    // below.
    if (InGameUIManager::_LifeGage != 0) {
        // Raised before the wait so that onTriggerEnter starts no second damage sequence during
        // the protection time.
        _InvisiblePlayer_Flag = true;
        world().tweens().shakePosition(gameObject(), 0.5f, 0.25f, 10, 90, true);
        InvisiblePlayer();
        co_await engine::seconds(kProtectionSeconds);
        _InvisiblePlayer_Flag = false;
        // The development overlay's invincibility keeps the collider off past the protection.
        if (!DebugFlags::current().playerCollision) setTouchable(true);
        co_return;
    }
    playCue("SE_In_Player_Destroy");
    // This path does not raise `_InvisiblePlayer_Flag`; switching the collider off is what keeps
    // further contacts away until DestroyPlayer is called.
    setTouchable(false);
    world().tweens().shakePosition(gameObject(), 0.5f, 0.25f, 10, 90, true);
    InvisiblePlayer();
    if (!_GameOverDamageEffect.empty())
        world().instantiate(_GameOverDamageEffect.name, transform().position(), transform().rotation());
    co_await engine::seconds(kGameOverDelaySeconds);
    if (InGameUIManager* manager = ui()) manager->DestroyPlayer();
}

void PlayerBasicSetting::InvisiblePlayer() { startRoutine(blink()); }

// Runs on game time, so a paused game freezes it; the character always ends visible.
engine::Routine PlayerBasicSetting::blink() {
    // Each round is 0.1 s hidden and 0.1 s visible, so 11 rounds take about 2.2 s. Ending on the
    // visible step is what leaves the character showing.
    for (int i = 0; i < kBlinkCount; ++i) {
        setPictureColor({1, 1, 1, 0});
        co_await engine::seconds(kBlinkStepSeconds);
        setPictureColor({1, 1, 1, 1});
        co_await engine::seconds(kBlinkStepSeconds);
    }
}

void PlayerBasicSetting::setPictureColor(engine::Color color) {
    engine::GameObject* picture = _PlayerPicture.get();
    if (!picture) return;
    std::vector<engine::SpriteRenderer*> renderers;
    picture->collectInChildren(renderers, true);
    // The whole colour is replaced, not just its alpha, so a tint set on one of these renderers
    // becomes white.
    for (engine::SpriteRenderer* r : renderers) r->color = color;
}

void PlayerBasicSetting::showPicture(bool shown) {
    if (engine::GameObject* picture = _PlayerPicture.get()) picture->setActive(shown);
}

void PlayerBasicSetting::setTouchable(bool on) {
    if (auto* collider = get<engine::Collider2D>()) collider->setEnabled(on);
}

void PlayerBasicSetting::isInvinciblePlayer() { setTouchable(false); }

void PlayerBasicSetting::ShowIcon() {
    if (engine::GameObject* icon = _TkgIcon.get()) icon->setActive(true);
    playCue("SE_In_UI_Caution");
    // Only the icon goes away by itself, after 2 s; the overlay stays dark until DisableBlackPanel
    // is called.
    IconShowTime();
    // Starts the fade from clear even if an earlier one left the overlay dark.
    if (engine::SpriteRenderer* overlay = _BlackOverlay.get()) overlay->color = {0, 0, 0, 0};
    fadeOverlay(kOverlayAlpha);
}

void PlayerBasicSetting::IconShowTime() { startRoutine(hideIconLater()); }

engine::Routine PlayerBasicSetting::hideIconLater() {
    co_await engine::seconds(kIconSeconds);
    if (engine::GameObject* icon = _TkgIcon.get()) icon->setActive(false);
}

void PlayerBasicSetting::DisableBlackPanel() { fadeOverlay(0); }

void PlayerBasicSetting::fadeOverlay(float alpha) {
    if (engine::SpriteRenderer* overlay = _BlackOverlay.get())
        tweenAlpha(world().tweens(), *overlay, alpha, kOverlayFadeSeconds);
}

}  // namespace game
