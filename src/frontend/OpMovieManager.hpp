#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Text;
}

namespace game {

class AudioBgmManager;
class BlackFadeManager;
class SceneTransition;

// The opening movie: its music, the skip button that a touch wakes for a while, the
// post-processing look it switches on and off, and the way out, which decides between the
// tutorial and the title.
class OpMovieManager : public engine::Component {
public:
    float _ActiveTime = 3.0f;
    engine::Handle _SkipButton;
    engine::ComponentHandle<engine::Text> _SkipText;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
    engine::ComponentHandle<BlackFadeManager> _BlackFadeManager;
    engine::Handle _PostProcessVolume;
    engine::Handle _Vinnete;
    engine::ComponentHandle<SceneTransition> _SceneTransition;

    static constexpr float kLeaveSeconds = 0.25f;

    void start() override;

    void EneblePostProcess();
    void DisablePostProcess();
    void onActiveSkipButton();
    // The skip button and the movie's own end both leave through here; only the first counts.
    void SkipOpMovie();

    static void registerType();

private:
    engine::Routine showSkipButton();
    engine::Routine leave();
    void setPostProcess(bool on);

    bool leaving_ = false;
};

}  // namespace game
