#pragma once
#include <string>
#include <vector>

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioManagers.hpp"
#include "audio/AudioSeManager.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/audio/AudioComponents.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "support/TestWorld.hpp"

namespace audio_tests {

// The two managers, as the first scene of a run holds them.
inline const char* kManagersScene = R"({"objects": [
  {"name": "AudioBgmManager", "components": [{"type": "CuePlayer"}, {"type": "AudioBgmManager"}]},
  {"name": "AudioSeManager", "components": [{"type": "CuePlayer"}, {"type": "AudioSeManager"}]},
  {"name": "AudioSetup", "tag": "AudioManager", "components": [{"type": "ObjAudioConfig"}]}]})";

// A headless world with recording audio over the game's cue sheet. The audio is declared first
// so that it outlives the world's objects, whose cue players give their players back when they go.
struct AudioWorld {
    engine::RecordingAudio audio{engine::CueSheet::load(POKOTAMA_SOURCE_DIR "/content/audio/cues.json")};
    testing_support::TestWorld t;

    AudioWorld() {
        engine::registerAudioComponents();
        game::registerAudioManagers();
        game::StageSelectManager::registerStatics();
        engine::StaticRegistry::instance().resetAll();
        t.world.provide<engine::AudioEngine>(&audio);
    }
    // Ticks the world and the audio together, as the game loop does.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            t.world.tick(testing_support::TestWorld::kFrame);
            audio.update(testing_support::TestWorld::kFrame);
        }
    }
    game::AudioBgmManager& bgm() { return *game::AudioBgmManager::instance(); }
    game::AudioSeManager& se() { return *game::AudioSeManager::instance(); }
    std::vector<std::string> cues() const { return audio.cueNames(); }
};

}  // namespace audio_tests
