#pragma once
#include <string>
#include <vector>

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioRegistration.hpp"
#include "audio/AudioSeManager.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "state/SortieRecord.hpp"
#include "state/StateRegistration.hpp"
#include "support/TestWorld.hpp"

namespace audio_tests {

// The two managers, as the first scene of a run holds them.
inline const char* kManagersScene = R"({"objects": [
  {"name": "AudioBgmManager", "components": [{"type": "CuePlayer"}, {"type": "AudioBgmManager"}]},
  {"name": "AudioSeManager", "components": [{"type": "CuePlayer"}, {"type": "AudioSeManager"}]},
  {"name": "AudioSetup", "tag": "AudioManager", "components": [{"type": "ObjAudioConfig"}]}]})";

// The test world (with recording audio over the game's cue sheet, and the game's content for the
// bosses' themes) and the audio managers.
struct AudioWorld {
    testing_support::TestWorld t{testing_support::kGameContent};
    engine::RecordingAudio& audio = t.audio;

    AudioWorld() {
        game::registerAudio();
        game::registerState();  // the sortie record, and the kinds record for the bosses' themes
        engine::StaticRegistry::instance().resetAll();
    }
    void frames(int n) { t.frames(n); }
    game::AudioBgmManager& bgm() { return *game::AudioBgmManager::instance(); }
    game::AudioSeManager& se() { return *game::AudioSeManager::instance(); }
    std::vector<std::string> cues() const { return audio.cueNames(); }
};

}  // namespace audio_tests
