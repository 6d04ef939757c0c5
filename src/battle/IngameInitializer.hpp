#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class SpriteRenderer;
class TimelineAsset;
class TimelinePlayer;
}  // namespace engine

namespace game {

class AudioBgmManager;
class AudioSeManager;
class BlackFadeManager;
class StageData;

// The driver of one sortie in the battle scene: prepares the chosen stage, resets the sortie
// counters, plays the stage script on the timeline player of its object, offers the hooks the
// script calls, and once the boss has fallen runs the end sequence into the result scene.
class IngameInitializer : public engine::Component {
public:
    // Editor fields.
    bool _DebugStart = false;
    std::int32_t _DebugStageID = 0;
    std::vector<std::shared_ptr<const engine::TimelineAsset>> _InGameTimeLine;  // per stage index
    std::vector<engine::Handle> _StageLighting;                                  // per stage index
    std::vector<engine::SpriteRef> _BgBack_01, _BgBack_02, _BgBack_03;           // per stage index
    engine::Handle _GameEnd;
    engine::ComponentHandle<BlackFadeManager> _BlackFadeManager;
    // Elements 0, 1 and 2 of each are the renderers of one background layer.
    std::vector<engine::ComponentHandle<engine::SpriteRenderer>> _BgBackScreen_01, _BgBackScreen_02,
        _BgBackScreen_03;

    // Set at start.
    std::int32_t _StageID = 0;
    std::shared_ptr<const StageData> _StageData;

    void onCreate() override;
    void start() override;

    void InitializeDefeatCount();
    void ChangeBgCanvas();
    void StartBossBattle();
    void EndBossBattle();
    void BgmPlayDJ();
    void BgmPlayBossBgm();
    void BgmPlayGameOver();
    void BgmPlayGameClear();
    void BgmStop();
    void BgmResume();
    void BgmPause();

private:
    engine::Routine InGameEnd();
    // The stage table from the content; false (logged) when it cannot be read.
    bool loadStageData();
    // Whether every per-stage list covers the stage index; logs what falls short.
    bool stageConfigured() const;
    const std::string& stageName() const;
    AudioBgmManager* bgm() const { return _AudioBgmManager.get(); }

    engine::TimelinePlayer* timeline_ = nullptr;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;
};

}  // namespace game
