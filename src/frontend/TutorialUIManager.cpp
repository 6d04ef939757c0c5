/*
 * Runs the guided flight as a stop-and-go cycle. Each WaveSignal method describes its spotlight
 * and captions in a Focus and hands it to step, which halts the flight; onNextWave hides the
 * spotlight and sets the flight going again. A step can end by a tap through OnFocusTap or by a
 * condition that checkSteps tests in every update. Along the way the shot permission in the shared
 * sortie record is switched, so that normal shots are possible only at chosen moments.
 */
#include "frontend/TutorialUIManager.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/BlackFadeManager.hpp"
#include "frontend/RequestPopups.hpp"
#include "state/SceneNames.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/ReferenceScreen.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/Analytics.hpp"
#include "state/SaveData.hpp"
#include "state/SortieRecord.hpp"

namespace game {
namespace {

constexpr engine::Vec2 kCentre{engine::ReferenceScreen::kWidth / 2, engine::ReferenceScreen::kHeight / 2};
// Side of the square from which the hole shrinks onto its target.
constexpr float kOpenHole = 1700;
constexpr float kHoleSeconds = 0.25f;
// The scrolling speed the flight goes on with after a step.
constexpr engine::Vec2 kScroll{-10.0f * 0.125f, 0};

// Maps channels of 0 to 255 onto 0 to 1; the float divisor prevents integer division.
engine::Color rgb(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f, 1}; }

void show(const engine::Handle& o, bool on) { RequestPopups::show(o, on); }

}  // namespace

std::array<engine::Color, 2> TutorialUIManager::gaugeTint(float width) {
    if (width < kGaugeLow) return {rgb(184, 83, 253), rgb(138, 0, 159)};
    return {rgb(114, 244, 255), rgb(49, 156, 255)};
}

// The limit is tested before adding, so the width can end slightly above it: 279.6 + 1.2 gives
// 280.8, and there it stays.
float TutorialUIManager::refilled(float width, float step) { return width < kGaugeFull ? width + step : width; }

void TutorialUIManager::start() {
    world().time().setTimeScale(1);
    // This overload adds to the stored index: 2 becomes 101.
    StageSelectManager::PlayGameStageNumber(99);
    if (auto* analytics = world().service<services::Analytics>()) analytics->tutorialStart();
    show(_RootObj, false);
    show(OnBtn, false);
    setIgnorePlayerShot(false);
    show(_MoveStick, false);
    show(_BlowStick, false);
    show(_ChargeShotBtn, false);
    if (engine::Button* cutin = _CutinBtn.get()) cutin->interactable = false;
    if (AudioBgmManager* music = musicManager(_AudioBgmManager)) music->PlayInTutorial();
    _AudioPlayer = get<engine::CuePlayer>();
}

// The character's `_IgnorePlayerShot`: true while a tap may fire a normal shot.
void TutorialUIManager::setIgnorePlayerShot(bool on) { SortieRecord::current().normalShotsAllowed = on; }

void TutorialUIManager::update() {
    refillGauge();
    checkSteps();
}

// The character keeps the height it reached in the movement step.
void TutorialUIManager::lateUpdate() {
    // Empty until checkSteps ends the movement step. From then on y is overwritten every frame
    // while x and z stay free.
    if (!frozenY_ || _FocusObj.size() < 2) return;
    if (engine::GameObject* player = _FocusObj[1].get()) {
        engine::Vec3 p = player->transform().position();
        p.y = *frozenY_;
        player->transform().setPosition(p);
    }
}

void TutorialUIManager::refillGauge() {
    engine::RectTransform* bar = _Ammunition.get();
    if (!bar) return;
    // The step is added per update, not per second: at 1.2 an empty bar needs 234 updates to fill.
    const float width = refilled(bar->sizeDelta.x, _ShootGageUp);
    bar->sizeDelta = {width, kGaugeHeight};
    const auto tint = gaugeTint(width);
    for (std::size_t i = 0; i < _BulletGageColor.size(); ++i)
        if (engine::Image* image = _BulletGageColor[i].get()) image->color = tint[i];
}

// Each branch lowers its flag before calling onNextWave, so a step is ended once and not again in
// the next update.
void TutorialUIManager::checkSteps() {
    if (_WaveSignal02_Flag && _FocusObj.size() > 2) {
        engine::GameObject* player = _FocusObj[1].get();
        engine::GameObject* marker = _FocusObj[2].get();
        // The goal lies below the character, so being at or under the marker's height counts as
        // reached.
        if (player && marker && player->transform().position().y <= marker->transform().position().y) {
            _WaveSignal02_Flag = false;
            show(_MoveStick, false);
            show(_BlowStick, false);
            engine::Vec3 p = player->transform().position();
            // The height held from here on is 0.01 below the one reached: -1.20 becomes -1.21.
            p.y -= 0.01f;
            player->transform().setPosition(p);
            frozenY_ = p.y;
            show(_RootObj, false);
            onNextWave();
        }
    }
    if (_WaveSignal03_Flag) {
        const engine::GameObject* target = _ChargeShotEne.get();
        // A target that is gone and one that is merely inactive both count as beaten. An unset
        // handle does too, and would end the step at the next update.
        if (!target || !target->activeInHierarchy()) {
            _WaveSignal03_Flag = false;
            show(_ChargeShotBtn, false);
            onNextWave();
        }
    }
    // Raised by Wave04Clear and not by WaveSignal04, so the flight goes on at the first update
    // after that call.
    if (_WaveSignal04_Flag) {
        _WaveSignal04_Flag = false;
        onNextWave();
    }
}

engine::Vec2 TutorialUIManager::screenOf(engine::Vec3 world) const {
    const engine::Camera* camera = _PixelCamera.get();
    const engine::Vec2 screen = camera ? camera->worldToScreen(world) : kCentre;
    // Subtracting half the reference size moves the origin to the screen's centre. Without a
    // camera the centre itself is used, and the result is {0, 0}.
    return screen - kCentre;
}

engine::Vec3 TutorialUIManager::focusAt(std::size_t i) const {
    const engine::GameObject* o = i < _FocusObj.size() ? _FocusObj[i].get() : nullptr;
    // A missing entry yields the world origin, so a step still runs with an incomplete list; uiAt
    // falls back to the screen's centre in the same way.
    return o ? o->transform().position() : engine::Vec3{};
}

engine::Vec2 TutorialUIManager::uiAt(std::size_t i) const {
    const engine::RectTransform* r = i < _FocusUI.size() ? _FocusUI[i].get() : nullptr;
    return r ? r->screenRect().center() - kCentre : engine::Vec2{};
}

void TutorialUIManager::step(const Focus& focus) {
    if (engine::TimelinePlayer* timeline = _TimelinePlayer.get()) timeline->pause();
    // Halts every listed body, the character's included; onNextWave sets the others moving again
    // but not the character's.
    for (const auto& body : _FocusObjRig)
        if (engine::Body2D* b = body.get()) b->setVelocity({0, 0});
    show(_RootObj, true);
    if (engine::RectTransform* hole = _UnMaskArea.get()) {
        hole->anchoredPosition = focus.hole;
        if (auto* area = hole->get<engine::Image>()) area->raycastTarget = focus.tapToGoOn;
    }
    if (engine::RectTransform* main = _RootText.get()) main->anchoredPosition = focus.main;
    // An absent value leaves the second caption as an earlier step left it, while an empty string
    // clears it. WaveSignal01_02 passes "" and so removes the text that WaveSignal01_01 wrote.
    if (focus.sub)
        if (engine::RectTransform* sub = _SubText.get()) sub->anchoredPosition = *focus.sub;
    if (engine::Text* main = _TutorialText[0].get()) main->setText(focus.mainText);
    if (focus.subText)
        if (engine::Text* sub = _TutorialText[1].get()) sub->setText(*focus.subText);
    FocusAnimation(focus.holeSize.x, focus.holeSize.y);
    if (_AudioPlayer) {
        // The pan is set first so that the sound starts on the right side.
        _AudioPlayer->setPan({focus.pan, 1});
        _AudioPlayer->play("SE_Out_Focus");
    }
}

void TutorialUIManager::FocusAnimation(float w, float h) {
    engine::TweenManager& tweens = world().tweens();
    if (engine::RectTransform* hole = _UnMaskArea.get()) {
        // A tween left from the step before would keep writing the hole's size against the new
        // one.
        tweens.killAll(*hole);
        // Every step starts from the wide square, whatever size the last one ended at; in
        // WaveSignal03 it shrinks from 1700 by 1700 to 600 by 100 within 0.25 seconds.
        hole->sizeDelta = {kOpenHole, kOpenHole};
        tweens.to<engine::Vec2>(
            *hole, [hole] { return hole->sizeDelta; }, [hole](const engine::Vec2& s) { hole->sizeDelta = s; },
            engine::Vec2{w, h}, kHoleSeconds);
    }
    for (auto& caption : _TutorialText)
        if (engine::Text* t = caption.get()) {
            // The blink loops without end, so each step would otherwise stack another one on the
            // same caption.
            tweens.killAll(*t);
            // A killed blink may have stopped half faded. Starting again from 1 makes the new one
            // swing between 1 and 0.2.
            t->color.a = 1;
            tweens.to<float>(*t, [t] { return t->color.a; }, [t](const float& a) { t->color.a = a; }, 0.2f, 1.0f)
                .ease(engine::Ease::InOutFlash)
                .loops(-1, engine::LoopType::Yoyo);
        }
}

void TutorialUIManager::WaveSignal01() {
    const engine::Vec3 target = focusAt(0);
    // Raises no flag and sets tapToGoOn, so OnFocusTap can end this step. The caption sits 0.1
    // world units above the target.
    step({screenOf(target), {100, 100}, screenOf(target + engine::Vec3{0, 0.1f, 0}), std::nullopt, "弾丸発射！", std::nullopt, 10, true});
}

void TutorialUIManager::WaveSignal01_01() {
    // Makes OnFocusTap ignore taps during this step and tells onNextWave to grant no shot when it
    // ends.
    _WaveSignal01_01_Flag = true;
    show(OnBtn, true);
    const engine::Vec2 gauge = uiAt(1);
    // Scaling y by 0.8 pulls the captions towards the screen's centre: a gauge at y = -500 puts
    // them at -400.
    const engine::Vec2 captions{gauge.x, 0.8f * gauge.y};
    step({gauge, {300, 100}, captions, captions,
          "<align=center><color=#FF6C84>弾丸ゲージの残量</color>に気を付けてね</align>", "<align=center>[画面タップで次へ]</align>", -5});
}

void TutorialUIManager::WaveSignal01_02() {
    const engine::Vec3 meteor = focusAt(6);
    step({screenOf(meteor), {100, 100}, screenOf(meteor + engine::Vec3{0, 0.1f, 0}), std::nullopt,
          "壊して<color=#FF6C84>アイテム</color>GET！", "", 10, true});
}

void TutorialUIManager::WaveSignal02() {
    show(_MoveStick, true);
    show(_ActiveBtn, false);
    // Arms the height check in checkSteps, which ends this step.
    _WaveSignal02_Flag = true;
    const engine::Vec3 player = focusAt(1);
    const engine::Vec3 marker = focusAt(2);
    // The second caption takes its x from the character but its height from the marker, so it
    // stands beside the place to reach.
    step({screenOf(player - engine::Vec3{0.4f, 0, 0}), {320, 900}, screenOf(player + engine::Vec3{1, 0.5f, 0}),
          screenOf({player.x + 1, marker.y - 0.1f, 0}), "<align=left><color=#FF6C84>スワイプ</color>で移動！</align>",
          "<align=left><color=red>←</color> ここまで来てみよう</align>", -10});
}

void TutorialUIManager::WaveSignal03() {
    show(_ActiveBtn, false);
    show(_ChargeShotBtn, true);
    // From here checkSteps waits for _ChargeShotEne to disappear; a tap does not end this step.
    _WaveSignal03_Flag = true;
    const engine::Vec3 target = focusAt(3);
    step({screenOf(target), {600, 100}, screenOf(target + engine::Vec3{0, 0.1f, 0}), screenOf(target - engine::Vec3{0, 0.5f, 0}),
          "<color=#FF6C84>長押し</color>でチャージショット！", "<align=center>※コンボボーナスGET！</align>", 9});
    // step does not touch the font size, so 30 also holds for later captions.
    if (engine::Text* sub = _TutorialText[1].get()) sub->fontSize = 30;
}

void TutorialUIManager::WaveSignal04() {
    show(_ActiveBtn, false);
    show(_ChargeShotBtn, false);
    show(_MoveStick, false);
    show(_BlowStick, true);
    if (engine::Button* cutin = _CutinBtn.get()) cutin->interactable = true;
    // Silences the sound in onNextWave for the rest of the tutorial, as nothing in this class
    // turns it on again.
    _PlayEnableSe_Flag = false;
    const engine::Vec2 item = uiAt(0);
    // An item button at (200, -400) puts the caption at (300, -320), further out sideways but
    // nearer the middle in height.
    step({item, {120, 120}, {1.5f * item.x, 0.8f * item.y}, std::nullopt,
          "<align=left>アイテム装備時に<color=#FF6C84>TAPで必殺</color>！</align>", "", -10});
}

void TutorialUIManager::onNextWave() {
    if (engine::TimelinePlayer* timeline = _TimelinePlayer.get()) timeline->resume();
    show(OnBtn, false);
    if (_PlayEnableSe_Flag && _AudioPlayer) {
        _AudioPlayer->setPan({0, 1});
        _AudioPlayer->play("SE_UI_Enable");
    }
    // Skipped when the gauge step ends, so the press that closes it fires nothing. The flag may be
    // cleared only after this test, or that press would get its shot.
    if (!_WaveSignal01_01_Flag) {
        setIgnorePlayerShot(true);
        show(_ChargeShotBtn, false);
    }
    show(_RootObj, false);
    // Index 1 is the character, which must not be given the scrolling speed or it would drift
    // along with the scenery.
    for (std::size_t i = 0; i < _FocusObjRig.size(); ++i)
        if (i != 1)
            if (engine::Body2D* b = _FocusObjRig[i].get()) b->setVelocity(kScroll);
    _WaveSignal01_01_Flag = false;
    startRoutine(allowShotAfter(0.001f, false));
}

void TutorialUIManager::OnFocusTap() {
    // While one of these flags is up, the step ends in another way and a tap must not cut it
    // short. The test of _RootObj ignores taps while no step is on screen.
    const bool waitsForMore = _WaveSignal01_01_Flag || _WaveSignal02_Flag || _WaveSignal03_Flag || _WaveSignal04_Flag;
    if (!waitsForMore && _RootObj && _RootObj->activeSelf()) onNextWave();
}

// The press that resumed the flight fires its one shot in this frame; later taps are the
// tutorial's again.
engine::Routine TutorialUIManager::allowShotAfter(float seconds, bool allow) {
    co_await engine::seconds(seconds);
    setIgnorePlayerShot(allow);
}

void TutorialUIManager::Wave04Clear() {
    // Locks the button that WaveSignal04 opened, so the item cannot be triggered from it again.
    if (engine::Button* cutin = _CutinBtn.get()) cutin->interactable = false;
    if (engine::Image* item = _DisplayItem.get()) item->sprite = _SortieDisable;
    _WaveSignal04_Flag = true;
}

void TutorialUIManager::TransitionTitleScene() {
    // Recorded before the fade and the scene change, so the tutorial counts as finished before
    // leave starts its wait.
    SaveData::of(world()).tutorialEnd().set(1);
    if (auto* analytics = world().service<services::Analytics>()) analytics->tutorialComplete();
    if (AudioBgmManager* music = musicManager(_AudioBgmManager)) music->StopBgm();
    if (BlackFadeManager* fade = _BlackFadeManager.get()) fade->FadeOut();
    startRoutine(leave());
}

engine::Routine TutorialUIManager::leave() {
    world().time().setTimeScale(1);
    co_await engine::seconds(0.25f);
    // The sortie record is shared with other screens, so a permission left off here would carry
    // over to them.
    setIgnorePlayerShot(true);
    world().loadScene(kTitleScene);
}

void TutorialUIManager::PauseOn() {
    // Taps on the pause popup must not fire shots; PauseOff gives the permission back.
    setIgnorePlayerShot(false);
    show(_UIBackGround, true);
    show(_PausePopup, true);
    show(_MoveStick, false);
    show(_BlowStick, false);
    world().time().setTimeScale(0);
}

void TutorialUIManager::PauseOff() {
    world().time().setTimeScale(1);
    show(_UIBackGround, false);
    show(_PausePopup, false);
    // The permission returns only after the wait, so the press that closes the popup is not taken
    // as a shot.
    startRoutine(allowShotAfter(0.000001f, true));
}

}  // namespace game
