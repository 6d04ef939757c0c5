/*
 * Turns navigation buttons into delayed scene changes. Each Transition method passes its scene and
 * music rule to leaveFor, which starts a routine that waits _TransitionTime and then loads the
 * scene. The PlaySe methods go through playSe and do nothing when there is no sound manager.
 */
#include "frontend/SceneTransition.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "platform/engine/World.hpp"
#include "state/SceneNames.hpp"
#include "state/SortieRecord.hpp"

namespace game {

void SceneTransition::start() {
    musicManager(_AudioBgmManager);
    soundManager(_AudioSeManager);
}

void SceneTransition::leaveFor(const char* scene, Music musicRule, bool restoresNormalTime) {
    startRoutine(transition(scene, restoresNormalTime));
    if (musicRule == Music::Stop)
        if (AudioBgmManager* m = musicManager(_AudioBgmManager)) m->StopBgm();
}

// The scene name is taken by value because the routine goes on after leaveFor has returned.
engine::Routine SceneTransition::transition(std::string scene, bool restoresNormalTime) {
    // The title can be reached from a paused battle; without this its wait would never end.
    if (restoresNormalTime) {
        // This must come before the wait, which counts game time and would stand still at a time
        // scale of 0.
        world().time().setTimeScale(1);
        // The sortie record outlasts this component, so the permission is withdrawn here on the
        // way to the title.
        SortieRecord::current().normalShotsAllowed = false;
    }
    co_await engine::seconds(_TransitionTime);
    world().loadScene(scene);
}

void SceneTransition::TransitionIntoScene() { leaveFor(kIntoScene, Music::Stop); }

void SceneTransition::TransitionTitleScene() {
    // The rankings play on whatever music was on when they opened, the title's included.
    const Music rule = world().activeSceneName() == kRankingScene ? Music::Keep : Music::Stop;
    // The title is the one destination that restores normal time.
    leaveFor(kTitleScene, rule, true);
}

void SceneTransition::TransitionStageSelectScene() { leaveFor(kStageSelectScene, Music::Stop); }
void SceneTransition::TransitionShopScene() { leaveFor(kShopScene, Music::Stop); }
void SceneTransition::TransitionRankingScene() { leaveFor(kRankingScene, Music::Keep); }
void SceneTransition::TransitionPictureBookScene() { leaveFor(kPictureBookScene, Music::Stop); }
void SceneTransition::TransitionResultScene() { leaveFor(kResultScene, Music::Stop); }
void SceneTransition::TransitionShortAnimeScene() { leaveFor(kShortAnimeScene, Music::Stop); }
void SceneTransition::TransitionInGameScene() { leaveFor(kInGameScene, Music::Stop); }
void SceneTransition::TransitionTutorial() { leaveFor(kTutorialScene, Music::Stop); }

// Takes a pointer to the manager's method, so one null check covers all the interface sounds.
void SceneTransition::playSe(void (AudioSeManager::*sound)()) {
    if (AudioSeManager* s = soundManager(_AudioSeManager)) (s->*sound)();
}

void SceneTransition::PlaySeCancel() { playSe(&AudioSeManager::PlaySeUICancel); }
void SceneTransition::PlaySeCommon() { playSe(&AudioSeManager::PlaySeUICommon); }
void SceneTransition::PlaySeDecision() { playSe(&AudioSeManager::PlaySeUIDecision); }
void SceneTransition::PlaySeUIBeep() { playSe(&AudioSeManager::PlaySeUIBeep); }
void SceneTransition::PlaySeUIEggPad() { playSe(&AudioSeManager::PlaySeUIEggPad); }
void SceneTransition::PlaySeUICursor() { playSe(&AudioSeManager::PlaySeUICursor); }

}  // namespace game
