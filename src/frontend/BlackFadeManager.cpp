/*
 * Covers scene changes by animating the alpha of one black image. All fades go through fade(),
 * which stops running tweens first so that two never drive the same alpha. Both battle exits reset
 * the time scale before loading, because waits such as loadAfter() count game seconds and would
 * not end in a paused battle.
 */
#include "frontend/BlackFadeManager.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/AlphaTween.hpp"
#include "frontend/RecipeTransition.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "state/SceneNames.hpp"

namespace game {
namespace {

constexpr engine::Color kBlack{0, 0, 0, 1};

}  // namespace

// An assigned panel is kept; otherwise this object's own Image is used. On null, callers skip the
// visuals but still load their scene.
engine::Image* BlackFadeManager::panel() {
    if (!_BlackPanel) {
        engine::Image* image = get<engine::Image>();
        if (!image) {
            engine::Log::error("BlackFadeManager \"" + gameObject().path() + "\" has no Image to fade");
            return nullptr;
        }
        _BlackPanel = engine::ComponentHandle<engine::Image>(gameObject().handle(), image);
    }
    return _BlackPanel.get();
}

void BlackFadeManager::start() {
    musicManager(_AudioBgmManager);
    engine::Image* image = panel();
    if (!image) return;
    image->raycastTarget = false;
    image->setEnabled(true);
    // The egg animation covers this scene's appearance itself.
    if (RecipeTransition::ShopFromTitle() == 1) {
        // The flag counts for one entry only; clearing it lets the next scene fade in normally.
        RecipeTransition::setShopFromTitle(0);
        return;
    }
    FadeIn();
}

engine::Tween BlackFadeManager::fade(float fromAlpha, float toAlpha, float seconds) {
    engine::Image* image = panel();
    if (!image) return {};
    engine::TweenManager& tweens = world().tweens();
    tweens.killAll(*image);
    // Set before the tween is made, so the fade starts from `fromAlpha`.
    image->color = {kBlack.r, kBlack.g, kBlack.b, fromAlpha};
    return tweenAlpha(tweens, *image, toAlpha, seconds).unscaled();
}

void BlackFadeManager::FadeIn() { fade(1, 0, _FadeTime); }

void BlackFadeManager::FadeOut() {
    if (engine::Image* image = panel()) image->raycastTarget = true;
    engine::Time& time = world().time();
    fade(0, 1, _FadeTime).onComplete([&time] { time.setTimeScale(1); });
}

void BlackFadeManager::TransitionInGameForTitle() {
    // Left from the pause or the game over: the title's scaled waits must run.
    world().time().setTimeScale(1);
    if (engine::Image* image = panel()) {
        world().tweens().killAll(*image);
        image->color = kBlack;
    }
    world().loadScene(kTitleScene);
}

void BlackFadeManager::TransitionInGameForStageSelect() {
    world().time().setTimeScale(1);
    if (AudioBgmManager* m = musicManager(_AudioBgmManager)) m->StopBgm();
    if (engine::Image* image = panel()) image->raycastTarget = true;
    // Black after 0.1 seconds, the panel then hides the scene for about 0.4 more until the load.
    fade(0, 1, kStageSelectFadeSeconds);
    startRoutine(loadAfter(kStageSelectWaitSeconds, kStageSelectScene));
}

engine::Routine BlackFadeManager::loadAfter(float gameSeconds, std::string scene) {
    co_await engine::seconds(gameSeconds);
    world().loadScene(scene);
}

}  // namespace game
