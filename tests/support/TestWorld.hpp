#pragma once
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/EngineComponents.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"

namespace testing_support {

inline const std::string kGameContent = POKOTAMA_SOURCE_DIR "/content";

// A headless world ticking exactly 1/60 s per frame, with the game's cue sheet on a recording
// audio. Content comes from a folder (none by default) and from text given by the test, which
// takes the place of a file of the same name. The audio is declared first so that it outlives
// the objects whose cue players hand their players back as they go.
struct TestWorld {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::RecordingAudio audio{engine::CueSheet::load(kGameContent + "/audio/cues.json")};
    engine::World world;
    engine::ContentLibrary content;

    explicit TestWorld(std::filesystem::path contentDir = {}) : content(std::move(contentDir)) {
        engine::registerEngineComponents();
        engine::StaticRegistry::instance().resetAll();
        engine::Log::clear();
        content.install(world);
        world.provide<engine::AudioEngine>(&audio);
    }

    void scene(const std::string& name, const std::string& json) {
        content.addScene(name, json);
        world.loadSceneNow(name);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(std::lround(s * 60.0))); }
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
    std::vector<std::string> cues() const { return audio.cueNames(); }
    bool logged(const std::string& line) const {
        for (const auto& l : engine::Log::lines())
            if (l == line) return true;
        return false;
    }
    bool loggedContaining(const std::string& part) const {
        for (const auto& l : engine::Log::lines())
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

}  // namespace testing_support
