#pragma once
#include <cmath>
#include <string>

#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/EngineComponents.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"

namespace testing_support {

// A headless world with content given as text, ticking exactly 1/60 s per frame, with the
// game's cue sheet on a recording audio.
struct TestWorld {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::RecordingAudio audio{engine::CueSheet::load(POKOTAMA_SOURCE_DIR "/content/audio/cues.json")};
    engine::World world;
    engine::ContentLibrary content;

    TestWorld() {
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
};

}  // namespace testing_support
