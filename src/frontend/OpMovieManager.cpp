/*
 * Runs the opening movie's controls and its exit. Content triggers the ops while the movie plays:
 * a touch shows the skip button for a while, and SkipOpMovie stops the music, records that the
 * opening was left, fades out and hands over to leave, which loads the next scene. The leaving_
 * flag ties these together by letting only one exit through.
 */
#include "frontend/OpMovieManager.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/AlphaTween.hpp"
#include "frontend/BlackFadeManager.hpp"
#include "state/SceneNames.hpp"
#include "frontend/SceneTransition.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/SaveData.hpp"

namespace game {

void OpMovieManager::start() {
    if (AudioBgmManager* bgm = musicManager(_AudioBgmManager)) bgm->PlayOutOpBgm();
    if (engine::GameObject* b = _SkipButton.get()) b->setActive(false);
}

// Switches the volume and the vignette object as a pair, so the look is never half on when both
// are set.
void OpMovieManager::setPostProcess(bool on) {
    if (engine::GameObject* v = _PostProcessVolume.get()) v->setActive(on);
    if (engine::GameObject* v = _Vinnete.get()) v->setActive(on);
}

void OpMovieManager::EneblePostProcess() { setPostProcess(true); }
void OpMovieManager::DisablePostProcess() { setPostProcess(false); }

void OpMovieManager::onActiveSkipButton() { startRoutine(showSkipButton()); }

engine::Routine OpMovieManager::showSkipButton() {
    if (engine::GameObject* b = _SkipButton.get()) b->setActive(true);
    if (engine::Text* caption = _SkipText.get()) {
        auto& tweens = world().tweens();
        // A further touch would otherwise stack a second endless fade on the caption. Ending the
        // old one and resetting alpha to 1 makes each fade start from full.
        tweens.killAll(*caption);
        caption->color.a = 1;
        tweenAlpha(tweens, *caption, 0.0f, 1.0f).ease(engine::Ease::InOutFlash).loops(-1, engine::LoopType::Yoyo);
    }
    co_await engine::seconds(_ActiveTime);
    if (engine::GameObject* b = _SkipButton.get()) b->setActive(false);
}

void OpMovieManager::SkipOpMovie() {
    if (leaving_) return;
    // Never reset, so a second call cannot start another fade or scene load.
    leaving_ = true;
    if (AudioBgmManager* bgm = musicManager(_AudioBgmManager)) bgm->StopBgm();
    const SaveData save = SaveData::of(world());
    // GameInitializer stops resetting the volume steps once this is no longer 0.
    if (save.newGame().get() != 1) save.newGame().set(1);
    if (BlackFadeManager* fade = _BlackFadeManager.get()) fade->FadeOut();
    startRoutine(leave());
}

engine::Routine OpMovieManager::leave() {
    // Gives the fade 0.25 seconds before the scene changes.
    co_await engine::seconds(kLeaveSeconds);
    const bool tutorialDone = SaveData::of(world()).tutorialEnd().get() == 1;
    world().loadScene(tutorialDone ? kTitleScene : kTutorialScene);
}

void OpMovieManager::registerType() {
    using M = OpMovieManager;
    engine::ComponentRegistry::instance()
        .add<M>("OpMovieManager")
        .field("_ActiveTime", &M::_ActiveTime)
        .field("_SkipButton", &M::_SkipButton)
        .field("_SkipText", &M::_SkipText)
        .field("_BlackFadeManager", &M::_BlackFadeManager)
        .field("_PostProcessVolume", &M::_PostProcessVolume)
        .field("_Vinnete", &M::_Vinnete)
        .field("_SceneTransition", &M::_SceneTransition)
        .op("EneblePostProcess", &M::EneblePostProcess)
        .op("DisablePostProcess", &M::DisablePostProcess)
        .op("onActiveSkipButton", &M::onActiveSkipButton)
        .op("SkipOpMovie", &M::SkipOpMovie);
}

}  // namespace game
