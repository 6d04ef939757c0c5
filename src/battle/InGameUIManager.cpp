/*
 * Runs the in-battle display and the switches between play, pause, game over and continue. start
 * sets the lives and calls InitializeUI, which resets score and time and applies the chosen items;
 * StartTimeCount later starts the clock and unlocks the buttons. update works only at a time scale
 * of exactly 1, so pause and game over halt it by setting the scale to 0. Score and time are
 * references into the sortie record, and changes made elsewhere appear on the next running update,
 * whereas the hearts are redrawn only by LifeCount.
 */
#include "battle/InGameUIManager.hpp"

#include <cmath>
#include <cstdio>

#include "battle/BulletGauge.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "frontend/ItemSelect.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"

namespace game {
namespace {

constexpr engine::Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

// The gauge's two colours: nearly empty, full enough with the quick refill, full enough.
constexpr engine::Color kLowLight = rgb(184, 83, 253), kLowDark = rgb(138, 0, 159);
constexpr engine::Color kQuickLight = rgb(250, 255, 0), kQuickDark = rgb(255, 207, 49);
constexpr engine::Color kNormalLight = rgb(114, 244, 255), kNormalDark = rgb(49, 156, 255);

// A handle that resolves to nothing is skipped, so a scene can leave out parts of the interface.
void setShown(const engine::Handle& handle, bool shown) {
    if (engine::GameObject* o = handle.get()) o->setActive(shown);
}

void runUnscaled(const engine::Handle& popup) {
    engine::GameObject* o = popup.get();
    if (!o) return;
    std::vector<engine::Animator*> animators;
    o->collectInChildren(animators, true);
    for (engine::Animator* animator : animators) animator->unscaledTime = true;
}

}  // namespace

std::string InGameUIManager::scoreText(std::int32_t score) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so 16 leave room for the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%07d", score);
    return text;
}

std::optional<std::string> InGameUIManager::timeText(float seconds) {
    const double t = seconds;
    // For 65.4 s the whole part is 65, giving 1 minute and 65 % 60 = 5 seconds, and fmod(6540,
    // 100) gives 40 hundredths. Fractions are cut off, not rounded.
    const long whole = static_cast<long>(t);
    const long minutes = whole / 60;
    // 6000 s is minute 100, which no longer fits two digits.
    if (minutes > 99) return std::nullopt;
    const long hundredths = static_cast<long>(std::fmod(t * 100.0, 100.0));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld\"%02ld\"%02ld", minutes, whole % 60, hundredths);
    return text;
}

void InGameUIManager::start() {
    if (engine::GameObject* player = _Player.get()) _PlayerBasicSetting = player->get<PlayerBasicSetting>();
    if (!_PlayerBasicSetting) engine::Log::error("InGameUIManager: _Player has no PlayerBasicSetting");
    // The popups animate while the game stands still.
    runUnscaled(_GameOverPopup);
    runUnscaled(_PausePopup);
    // Must come before InitializeUI, which raises the lives to 4 for the extra heart but does not
    // otherwise reset them.
    _LifeGage = kStartLives;
    // Both buttons stay locked until StartTimeCount.
    setUsable(_SpecialItem, false);
    setUsable(_PauseButton, false);
    InitializeUI();
    if (auto* audio = world().service<engine::AudioEngine>()) {
        // Remembered as the full volume: PauseOn plays a share of it and PauseOff restores it.
        _VolumeConfig_BGM = audio->categoryVolume("BGM");
        _VolumeConfig_SE = audio->categoryVolume("SE");
    }
}

void InGameUIManager::InitializeUI() {
    world().time().setTimeScale(1);
    // Every sortie starts afresh, also one entered again from the debug launcher.
    _PlayGameScore = 0;
    _PlayTime = 0;
    _PlaySortie01 = ItemSelect::_Sortie_01;
    _PlaySortie02 = ItemSelect::_Sortie_02;
    if (_PlaySortie01 >= 1 && _PlaySortie01 <= 3) showItem(0, _PausePopup_Sortie, _PlaySortie01);
    // Changes the field in place, so the default 1.2 becomes 1.44. A second call on the same
    // component would multiply it again.
    if (_PlaySortie01 == kQuickRefillItem) _ShootGageUp *= kQuickRefillBoost;
    // Equipment items are 1 to 3 and special items 4 to 6; other values leave the pictures as they
    // are.
    if (_PlaySortie02 >= 4 && _PlaySortie02 <= 6) showItem(1, _PausePopup_Special, _PlaySortie02);
    if (_PlaySortie01 == kExtraHeartItem) {
        _LifeGage = 4;
        setShown(_LifePlus, true);
    }
    LifeCount();
}

void InGameUIManager::showItem(std::size_t slot, engine::ComponentHandle<engine::Image>& popupImage, std::int32_t item) {
    // Item 5 uses picture 4. An item of 0 would wrap to a huge index and be caught by the size
    // check.
    const auto index = static_cast<std::size_t>(item - 1);
    if (index >= _SortieItem.size()) {
        engine::Log::error("InGameUIManager: _SortieItem has no picture for item " + std::to_string(item));
        return;
    }
    if (slot < _DisplayItem.size())
        if (engine::Image* image = _DisplayItem[slot].get()) image->sprite = _SortieItem[index];
    if (engine::Image* image = popupImage.get()) image->sprite = _SortieItem[index];
}

void InGameUIManager::update() {
    // Paused, frozen or slowed down: no refill, no counting, no new display.
    if (world().time().timeScale() != 1.0f) return;
    refillGauge();
    if (engine::Text* score = _GameScore.get()) score->setText(scoreText(_PlayGameScore));
    // The gauge and the score run before StartTimeCount; only the clock waits for it.
    if (!_StartTimeCount_Flag) return;
    _PlayTime += world().time().deltaTime();
    // From 100 minutes on timeText gives nothing, so the last text stays on screen while _PlayTime
    // goes on counting.
    if (engine::Text* time = _TimeCount.get())
        if (auto text = timeText(_PlayTime)) time->setText(*text);
}

void InGameUIManager::refillGauge() {
    engine::RectTransform* bar = _Ammunition.get();
    if (!bar) return;
    // The bar itself holds the gauge value; this class keeps no copy that would have to be
    // matched.
    float gauge = BulletGauge::read(*bar);
    if (gauge < BulletGauge::kFull) {
        // The step is added once per running frame and is not scaled by the frame time. As the
        // limit is tested beforehand, the value written can pass kFull by less than one step.
        gauge += _ShootGageUp;
        BulletGauge::write(*bar, gauge);
    }
    // Judged on the refilled value. The low colours win over the quick refill colours, so a nearly
    // empty gauge looks the same with either equipment.
    const bool low = gauge < BulletGauge::kHeight;
    const bool quick = _PlaySortie01 == kQuickRefillItem;
    const engine::Color light = low ? kLowLight : quick ? kQuickLight : kNormalLight;
    const engine::Color dark = low ? kLowDark : quick ? kQuickDark : kNormalDark;
    if (_BulletGageColor.size() > 0)
        if (engine::Image* image = _BulletGageColor[0].get()) image->color = light;
    if (_BulletGageColor.size() > 1)
        if (engine::Image* image = _BulletGageColor[1].get()) image->color = dark;
}

// Leaves _PlayTime as it is, so a call after StopTimeCount continues the count. The special button
// is unlocked only when a special item was chosen.
void InGameUIManager::StartTimeCount() {
    _StartTimeCount_Flag = true;
    setUsable(_PauseButton, true);
    if (_PlaySortie02 >= 4 && _PlaySortie02 <= 6) setUsable(_SpecialItem, true);
}

void InGameUIManager::StopTimeCount() {
    _StartTimeCount_Flag = false;
    // Set, not added: the result shows this sortie's time, not the sum of every cleared one.
    _FixedPlayTime = _PlayTime;
}

void InGameUIManager::DiasbleInGameUI() {
    setUsable(_SpecialItem, false);
    setUsable(_PauseButton, false);
    setShown(_JoystickRoot, false);
    // In this class false blocks the player's shots and true allows them, as enableShotsAfterFrame
    // shows.
    PlayerBasicSetting::_IgnorePlayerShot = false;
}

void InGameUIManager::LifeCount() {
    // With three lives, hearts 0 to 2 are shown and heart 3 is hidden.
    for (std::size_t i = 0; i < _Life.size(); ++i) setShown(_Life[i], static_cast<std::int32_t>(i) < _LifeGage);
}

void InGameUIManager::LifeUp() {
    if (_LifeGage >= maxLives()) return;
    _LifeGage += 1;
    LifeCount();
}

void InGameUIManager::LifeDown() {
    // Stops at 0 and does not open the game over; that is left to DestroyPlayer.
    if (_LifeGage > 0) _LifeGage -= 1;
    LifeCount();
}

void InGameUIManager::onFullRecovery() {
    if (_PlayerBasicSetting) _PlayerBasicSetting->onUseItemID05();
    // The call to the player above is made in any case, but the hearts are refilled only for item
    // 5, and only once per component.
    if (_PlaySortie02 != kFullRecoveryItem || !_UsedItem_Flag) return;
    _LifeGage = maxLives();
    LifeCount();
    _UsedItem_Flag = false;
}

void InGameUIManager::DestroyPlayer() {
    // Frozen without a popup the battle could never go on (the tutorial keeps only the gauge).
    if (!_GameOverPopup.get()) {
        engine::Log::error("InGameUIManager: no _GameOverPopup; the battle goes on");
        return;
    }
    if (_PlayerBasicSetting) _PlayerBasicSetting->showPicture(false);
    setShown(_UIBackGround, true);
    setShown(_GameOverPopup, true);
    setShown(_JoystickRoot, false);
    world().time().setTimeScale(0);
    // Keeps PauseOn from acting until continueSequence clears it.
    gameOver_ = true;
}

void InGameUIManager::PlaySpecialItem() {
    setShown(_MoveJoystick, false);
    // unlockAfterSpecialItem gives back the pause button and the joystick but not this button, so
    // the item counts as spent.
    setUsable(_SpecialItem, false);
    setUsable(_PauseButton, false);
    if (_DisplayItem.size() > 1)
        if (engine::Image* image = _DisplayItem[1].get()) image->sprite = _SortieDisable;
    startRoutine(unlockAfterSpecialItem());
}

engine::Routine InGameUIManager::unlockAfterSpecialItem() {
    // The wait runs on game time, so a freeze during it, such as a cut-in, lengthens the lock by
    // its own duration.
    co_await engine::seconds(kSpecialItemLockSeconds);
    setUsable(_PauseButton, true);
    setShown(_MoveJoystick, true);
}

void InGameUIManager::PauseOn() {
    // Over the game-over popup a pause would let its resume run a battle without a character.
    if (paused_ || gameOver_) return;
    // Without a popup there would be no way back (the tutorial keeps only the gauge).
    if (!_PausePopup.get()) return;
    paused_ = true;
    world().time().setTimeScale(0);
    PlayerBasicSetting::_IgnorePlayerShot = false;
    setShown(_UIBackGround, true);
    setShown(_PausePopup, true);
    setShown(_JoystickRoot, false);
    // Only the played volume changes: a stored 0.8 plays at 0.4, and PauseOff can return to
    // exactly 0.8.
    setMusicVolume(_VolumeConfig_BGM * kPausedMusicShare);
}

void InGameUIManager::PauseOff() {
    if (!paused_) return;
    paused_ = false;
    // The wait behind allowShotsNextFrame runs on game time and would not end at scale 0, leaving
    // shots blocked.
    world().time().setTimeScale(1);
    allowShotsNextFrame();
    setShown(_UIBackGround, false);
    setShown(_PausePopup, false);
    setShown(_JoystickRoot, true);
    setMusicVolume(_VolumeConfig_BGM);
}

void InGameUIManager::onApplicationPause(bool paused) {
    // Coming back to the foreground does not resume the battle; that takes a call to PauseOff.
    if (paused && _ActiveIngame_Flag) PauseOn();
}

void InGameUIManager::SetVolumeConfig() { setMusicVolume(_VolumeConfig_BGM); }

void InGameUIManager::setMusicVolume(float volume) {
    if (auto* audio = world().service<engine::AudioEngine>()) audio->setCategoryVolume("BGM", volume);
}

// The touch that pressed a button in this frame must not also fire a shot.
void InGameUIManager::allowShotsNextFrame() { startRoutine(enableShotsAfterFrame()); }

engine::Routine InGameUIManager::enableShotsAfterFrame() {
    co_await engine::seconds(0.000001);
    PlayerBasicSetting::_IgnorePlayerShot = true;
}

void InGameUIManager::ShowInGameMovieAd() {
    auto* ads = world().service<services::AdService>();
    // With no video ready nothing changes: the popup stays open and no analytics event is sent.
    if (!ads || !ads->isReady(services::AdService::kRewardedVideo)) return;
    engine::ComponentHandle<InGameUIManager> self(gameObject().handle(), this);
    ads->show(services::AdService::kRewardedVideo, [self](services::AdResult result) {
        // The battle may have been left while the video played.
        if (InGameUIManager* ui = self.get()) ui->HandleShowResult(static_cast<int>(result));
    });
    if (auto* analytics = world().service<services::Analytics>()) {
        analytics->adStart(true);
        // Stage numbers count from 0 in the code, so stage 0 is reported as "stage1".
        analytics->customEvent("level_continue",
                               {{"stage_name", "stage" + std::to_string(StageSelectManager::_PlayGameStageNumber + 1)}});
    }
}

void InGameUIManager::HandleShowResult(int result) {
    if (result < 0 || result > 2) {
        engine::Log::error("広告の結果 " + std::to_string(result) + " は不明です。無視します");
        return;
    }
    // A finished video needs the scale at 1 before PlayReTry, whose waits run on game time. The
    // other results set it back to 0 below.
    world().time().setTimeScale(1);
    if (result == static_cast<int>(services::AdResult::Finished)) {
        engine::Log::info("視聴が完了");
        PlayReTry();
        return;
    }
    setShown(_PausePopup, false);
    setShown(_GameOverPopup, true);
    // Back at the popup the battle freezes again, as it did when the popup first opened.
    world().time().setTimeScale(0);
    if (result == static_cast<int>(services::AdResult::Skipped))
        engine::Log::info("広告が途中でスキップされました");
    else
        engine::Log::error("広告視聴でエラーが発生しました");
}

// Does not touch the time scale, so the caller must have set it to 1, as HandleShowResult does.
void InGameUIManager::PlayReTry() { startRoutine(continueSequence()); }

engine::Routine InGameUIManager::continueSequence() {
    gameOver_ = false;
    setShown(_PausePopup, false);
    setShown(_UIBackGround, false);
    setShown(_GameOverPopup, false);
    setShown(_JoystickRoot, true);
    _LifeGage = maxLives();
    LifeCount();
    PlayerBasicSetting* player = _PlayerBasicSetting;
    // The same player call as in onFullRecovery, but _UsedItem_Flag is left alone, so an unspent
    // item 5 can still refill the hearts later.
    if (player) player->onUseItemID05();
    allowShotsNextFrame();
    if (player) {
        player->showPicture(true);
        // Switched off for the 1.5 s of protection and on again after the wait, so that the
        // continued battle does not begin with a hit.
        player->setTouchable(false);
        player->InvisiblePlayer();
    }
    co_await engine::seconds(kContinueProtectionSeconds);
    // The character belongs to this scene like this component, so it outlives the wait.
    if (_PlayerBasicSetting) _PlayerBasicSetting->setTouchable(true);
}

void InGameUIManager::setUsable(engine::ComponentHandle<engine::Button>& button, bool usable) {
    if (engine::Button* b = button.get()) b->interactable = usable;
}

}  // namespace game
