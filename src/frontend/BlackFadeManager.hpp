#pragma once
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Tween.hpp"
#include "platform/engine/ui/Image.hpp"

namespace game {

class AudioBgmManager;

// The full-screen black panel of a scene that fades in on entry (unless the egg animation
// covers it) and fades out when the scene is left. Its fades run on real time, so they also run
// while the game is paused.
class BlackFadeManager : public engine::Component {
public:
    static constexpr float kStageSelectFadeSeconds = 0.1f;
    static constexpr float kStageSelectWaitSeconds = 0.5f;

    float _FadeTime = 0.25f;
    engine::ComponentHandle<engine::Image> _BlackPanel;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;

    void start() override;

    void FadeIn();
    // Blocks touches until the next scene loads; once black, time runs normally again.
    void FadeOut();
    // Leaves a battle for the title at once, behind an opaque panel.
    void TransitionInGameForTitle();
    void TransitionInGameForStageSelect();

private:
    // Shows the panel black at `fromAlpha` and tweens it to `toAlpha` on real time; an empty
    // tween when the object has no panel.
    engine::Tween fade(float fromAlpha, float toAlpha, float seconds);
    // The image of this object, found on first use.
    engine::Image* panel();
    engine::Routine loadAfter(float gameSeconds, std::string scene);
};

}  // namespace game
