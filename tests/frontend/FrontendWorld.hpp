#pragma once
#include <string>

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioManagers.hpp"
#include "audio/AudioSeManager.hpp"
#include "boot/GameSetup.hpp"
#include "frontend/FrontendFlow.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"

namespace frontend_tests {

// The persistent managers as a scene holds them, for scenes written in a test.
inline const char* kManagers = R"(
  {"name": "AudioBgmManager", "components": [{"type": "CuePlayer"}, {"type": "AudioBgmManager"}]},
  {"name": "AudioSeManager", "components": [{"type": "CuePlayer"}, {"type": "AudioSeManager"}]})";

// A headless world over the game's content folder and cue sheet, with recording audio. Scenes
// given as text take the place of the files of the same name. The audio is declared first so
// that it outlives the objects whose cue players give their players back when they go.
struct FrontendWorld {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::RecordingAudio audio{engine::CueSheet::load(POKOTAMA_SOURCE_DIR "/content/audio/cues.json")};
    engine::World world;
    engine::ContentLibrary content{POKOTAMA_SOURCE_DIR "/content"};

    FrontendWorld() {
        game::registerEverything();
        game::registerAudioManagers();
        game::registerFrontendFlow();
        engine::StaticRegistry::instance().resetAll();
        engine::Log::clear();
        content.install(world);
        world.provide<engine::AudioEngine>(&audio);
    }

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
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            world.tick(kFrame);
            audio.update(kFrame);
        }
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = world.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    template <class T>
    T& component(const std::string& path) {
        T* c = object(path).get<T>();
        if (!c) throw std::runtime_error("no such component on " + path);
        return *c;
    }
    // Starts a music cue on the music manager's own player, as a scene's driver would.
    engine::CueHandle playMusic(const char* cue = "BGM_Out_Title") {
        return game::AudioBgmManager::BgmInstance()->get<engine::CuePlayer>()->play(cue);
    }
};

}  // namespace frontend_tests
