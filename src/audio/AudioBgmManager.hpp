#pragma once
#include <string>

#include "audio/PersistentInstance.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/audio/AudioTypes.hpp"

namespace engine {
class AudioEngine;
class CuePlayer;
}  // namespace engine

namespace game {

// The persistent music player: background music, jingles, and the hand-over between the stage
// (or boss) music, the DJ theme and the star theme during a battle. The first one created lives
// for the whole run; copies in later scenes destroy themselves. Reach it through BgmInstance().
class AudioBgmManager : public engine::Component {
public:
    static constexpr const char* kCutInControl = "AisacControl_Se_CutIn";

    static inline PersistentInstance _BgmInstance;
    static engine::GameObject* BgmInstance() { return _BgmInstance.get(); }
    // The manager of the instance, or nullptr before the first scene made one.
    static AudioBgmManager* instance();

    void onCreate() override;
    void start() override;
    void onDestroy() override;

    // A sequence event of the cue sheet: tab-separated fields, the fifth a number that drives the
    // sound manager's cut-in control.
    void SequencerEventCallback(const std::string& eventParamsString);

    void PlayOutOpBgm();
    void PlayOutTitleBgm();
    void PlayOutStageSelectBgm();
    void PlayOutShopBgm();
    void PlayOutPictureBookBgm();
    void PlayOutRankingBgm();
    void PlayInTutorial();
    void PlayInResult1Bgm();
    void PlayInResult2Bgm();
    void PlayInNewRecordMe();

    void StopBgm();
    void StopStageBgm();
    void PauseBgm();
    void ResumeBgm();
    void PlayInStageBgm();
    void PlayInBossBgm();
    void PlayInTkgBgm();
    void StopInTkgBgm();
    void PlayInStarBgm();
    void StopInStarBgm();
    void ActiveBGM();

    engine::CueHandle _PlaybackBgmDefault;
    engine::CueHandle _PlaybackBgmTkg;
    engine::CueHandle _PlaybackBgmBoss;  // reserved: nothing writes or reads it
    engine::CueHandle _PlaybackBgmStar;

    static void registerStatics();

private:
    engine::CueHandle play(const std::string& cue);
    engine::AudioEngine* audio() const;
    engine::CueStatus status(engine::CueHandle playback) const;
    bool isPaused(engine::CueHandle playback) const;
    // The boss theme of a stage, as the kinds record gives it; empty for a stage without one.
    std::string bossTheme(int stage) const;

    engine::CuePlayer* _AudioPlayer = nullptr;
    engine::ComponentHandle<engine::CuePlayer> _AudioSeManager;
    bool isInstance_ = false;
};

}  // namespace game
