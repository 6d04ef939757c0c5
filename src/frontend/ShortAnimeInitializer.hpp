#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Image;
class Text;
class TimelineAsset;
}  // namespace engine

namespace game {

class AudioBgmManager;
class StageReference;

// The short animation before a sortie from the stage select: the chosen stage's animation over
// its music, its caption, a skip button only for an animation seen before, the watched count on
// the device and at the backend, and the black fade into the battle.
class ShortAnimeInitializer : public engine::Component {
public:
    bool _DebugStart = false;
    std::int32_t _DebugStageID = 0;
    std::shared_ptr<const StageReference> _StageReference;
    std::vector<std::shared_ptr<const engine::TimelineAsset>> _StageAnimeTimeLine;
    std::vector<engine::SpriteRef> _BgImage;
    engine::ComponentHandle<engine::Image> _BackGround;
    engine::ComponentHandle<engine::Image> _BlackFade;
    engine::ComponentHandle<engine::Text> _StageName;
    engine::Handle _SkipBtn;
    std::int32_t _StageID = 0;
    float _TransitionTime = 0.5f;

    void start() override;

    void BlackFadeIn();
    // The skip button and the animation's end both leave through here; only the first counts.
    void BlackFadeOut();

    // "stage1" for index 0: the scene name of the analytics events.
    static std::string sceneName(std::int32_t stageIndex);

    static void registerType();

private:
    engine::Routine onInGameTransition();
    void countViewing(std::int32_t watched);

    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
    bool leaving_ = false;
};

}  // namespace game
