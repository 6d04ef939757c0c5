#pragma once
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace game {

class AudioBgmManager;
class AudioSeManager;

// Leaves the scene for another one from a navigation button: stops the music (going to the
// rankings, and from them to the title, keeps it), gives the button sound and a fade
// `_TransitionTime` seconds of game time, then loads the next scene. Its sound operations give
// buttons their interface sounds.
class SceneTransition : public engine::Component {
public:
    float _TransitionTime = 0.25f;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;

    void start() override;

    void TransitionIntoScene();
    void TransitionTitleScene();
    void TransitionStageSelectScene();
    void TransitionShopScene();
    void TransitionRankingScene();
    void TransitionPictureBookScene();
    void TransitionResultScene();
    void TransitionShortAnimeScene();
    void TransitionInGameScene();
    void TransitionTutorial();

    void PlaySeCancel();
    void PlaySeCommon();
    void PlaySeDecision();
    void PlaySeUIBeep();
    void PlaySeUIEggPad();
    void PlaySeUICursor();

private:
    enum class Music { Stop, Keep };

    void leaveFor(const char* scene, Music music, bool restoresNormalTime = false);
    engine::Routine transition(std::string scene, bool restoresNormalTime);
    void playSe(void (AudioSeManager::*sound)());
};

}  // namespace game
