#pragma once
#include <string>

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioRegistration.hpp"
#include "audio/AudioSeManager.hpp"
#include "frontend/FrontendRegistration.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "support/GameWorld.hpp"

namespace frontend_tests {

// The persistent managers as a scene holds them, for scenes written in a test.
inline const char* kManagers = R"(
  {"name": "AudioBgmManager", "components": [{"type": "CuePlayer"}, {"type": "AudioBgmManager"}]},
  {"name": "AudioSeManager", "components": [{"type": "CuePlayer"}, {"type": "AudioSeManager"}]})";

// The game world with scenes written in the test around the persistent managers.
struct FrontendWorld : testing_support::GameWorld {

    // A scene of the managers, a SceneTransition and the objects given (JSON, after a comma).
    void textScene(const std::string& name, const std::string& moreObjects = "") {
        content.addScene(name, std::string(R"({"objects": [)") + kManagers +
                                   R"(, {"name": "SceneTransition", "components": [{"type": "SceneTransition"}]})" +
                                   moreObjects + "]}");
    }
    void load(const std::string& name) {
        world.loadSceneNow(name);
        frames(1);
    }

    // Starts a music cue on the music manager's own player, as a scene's driver would.
    engine::CueHandle playMusic(const char* cue = "BGM_Out_Title") {
        return game::AudioBgmManager::BgmInstance()->get<engine::CuePlayer>()->play(cue);
    }
};

}  // namespace frontend_tests
