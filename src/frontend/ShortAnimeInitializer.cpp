/*
 * Sets up the short animation before a battle and leaves for the battle scene. start picks the
 * stage index, fills background, timeline and caption from it, and compares it with the stored
 * watched count to decide on the skip button and on counting this viewing. BlackFadeOut later ends
 * the scene once, running the fade and the delayed load side by side. Stage indices count from 0,
 * while captions, logs and analytics names count from 1.
 */
#include "frontend/ShortAnimeInitializer.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/AlphaTween.hpp"
#include "state/SceneNames.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/TimelineAsset.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/backend/Backend.hpp"
#include "state/UserDataKeys.hpp"
#include "state/SaveData.hpp"
#include "state/StageReference.hpp"

namespace game {

std::string ShortAnimeInitializer::sceneName(std::int32_t stageIndex) { return "stage" + std::to_string(stageIndex + 1); }

void ShortAnimeInitializer::start() {
    AudioBgmManager* bgm = musicManager(_AudioBgmManager);
    _StageID = _DebugStart ? _DebugStageID : StageSelectManager::PlayGameStageNumber();
    // A negative index turns into a huge value in this cast, which is why each use below also
    // tests _StageID >= 0.
    const auto index = static_cast<std::size_t>(_StageID);
    // The error doesn't end start: background and timeline are skipped and the rest still runs.
    if (_StageID < 0) engine::Log::error("ShortAnimeInitializer: stage index " + std::to_string(_StageID));
    if (engine::Image* bg = _BackGround.get(); bg && _StageID >= 0 && index < _BgImage.size()) bg->sprite = _BgImage[index];
    if (auto* player = get<engine::TimelinePlayer>(); player && _StageID >= 0 && index < _StageAnimeTimeLine.size())
        player->play(_StageAnimeTimeLine[index]);
    if (engine::Text* caption = _StageName.get()) {
        // Without a matching stage the caption keeps its number and leaves the name empty, so
        // index 2 gives "ステージ3:".
        const bool known = _StageReference && _StageID >= 0 && index < _StageReference->Stages().size();
        caption->setText("ステージ" + std::to_string(_StageID + 1) + ":" +
                         (known ? _StageReference->Stages()[index].StageName() : std::string()));
    }
    if (bgm) bgm->PlayInStageBgm();
    const std::int32_t watched = SaveData::of(world()).shortMoviePlayback().get();
    // The stored value is a count and the stage an index: with 2 watched, indices 0 and 1 are seen
    // and index 2 is new.
    const bool seenBefore = _StageID < watched;
    if (engine::GameObject* skip = _SkipBtn.get()) skip->setActive(seenBefore);
    if (!seenBefore) countViewing(watched);
    if (auto* analytics = world().service<services::Analytics>()) analytics->cutsceneStart(sceneName(_StageID));
}

void ShortAnimeInitializer::countViewing(std::int32_t watched) {
    // The device is updated first, so the viewing counts there even without a backend or when its
    // write fails.
    SaveData::of(world()).shortMoviePlayback().set(watched + 1);
    auto* backend = world().service<services::Backend>();
    if (!backend) return;
    // Copied into the callback, which therefore doesn't need this component to be alive when the
    // answer comes.
    const std::int32_t stageNumber = _StageID + 1;
    backend->writeUserData(
        {{UserDataKeys::shortMoviePlayback, std::to_string(watched + 1)}},
        [stageNumber] { engine::Log::info("ショートムービー視聴状況を更新しました：" + std::to_string(stageNumber)); },
        [](const services::BackendError& e) {
            engine::Log::error("ショートムービー視聴状況の更新に失敗しました\n" + e.report());
        });
}

void ShortAnimeInitializer::BlackFadeIn() {
    if (engine::Image* fade = _BlackFade.get()) {
        // Starts from full black whatever colour the image had, then fades to clear.
        fade->color = {0, 0, 0, 1};
        tweenAlpha(world().tweens(), *fade, 0.0f, _TransitionTime);
    }
}

void ShortAnimeInitializer::BlackFadeOut() {
    // A second call would start another routine and load the battle scene twice.
    if (leaving_) return;
    leaving_ = true;
    if (auto* analytics = world().service<services::Analytics>())
        analytics->cutsceneSkip(sceneName(StageSelectManager::PlayGameStageNumber()));
    engine::Image* fade = _BlackFade.get();
    if (fade) {
        // A fade-in still running would pull the alpha back towards 0 against the fade-out.
        world().tweens().killAll(*fade);
        fade->color = {0, 0, 0, 0};
        // Makes the black image take pointer input while the scene is being left.
        fade->raycastTarget = true;
    }
    // The wait and the fade both last _TransitionTime, so the load comes as the screen reaches
    // black.
    startRoutine(onInGameTransition());
    if (fade) tweenAlpha(world().tweens(), *fade, 1.0f, _TransitionTime);
}

engine::Routine ShortAnimeInitializer::onInGameTransition() {
    co_await engine::seconds(_TransitionTime);
    world().loadScene(kInGameScene);
}

void ShortAnimeInitializer::registerType() {
    using M = ShortAnimeInitializer;
    // _StageID is not bound as a field, since start works it out each time.
    engine::ComponentRegistry::instance()
        .add<M>("ShortAnimeInitializer")
        .field("_DebugStart", &M::_DebugStart)
        .field("_DebugStageID", &M::_DebugStageID)
        .field("_StageReference", &M::_StageReference)
        .field("_StageAnimeTimeLine", &M::_StageAnimeTimeLine)
        .field("_BgImage", &M::_BgImage)
        .field("_BackGround", &M::_BackGround)
        .field("_BlackFade", &M::_BlackFade)
        .field("_StageName", &M::_StageName)
        .field("_SkipBtn", &M::_SkipBtn)
        .field("_TransitionTime", &M::_TransitionTime)
        .op("BlackFadeIn", &M::BlackFadeIn)
        .op("BlackFadeOut", &M::BlackFadeOut);
}

}  // namespace game
