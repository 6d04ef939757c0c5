#pragma once
#include <string>
#include <vector>

#include "boot/GameSetup.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"

namespace opponent_tests {

inline const std::string kContent = POKOTAMA_SOURCE_DIR "/content";

// A headless world over the game's content folder (tests add their own templates as text) with
// recording audio and a store without a disk. The audio comes first so that it outlives the
// world's cue players.
struct OpponentWorld {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::RecordingAudio audio{engine::CueSheet::load(kContent + "/audio/cues.json")};
    engine::MemoryKeyValueStore store;
    engine::World world;
    engine::ContentLibrary content{kContent};

    OpponentWorld() {
        game::registerEverything();
        engine::StaticRegistry::instance().resetAll();
        engine::Log::clear();
        content.install(world);
        world.provide<engine::AudioEngine>(&audio);
        world.provide<engine::KeyValueStore>(&store);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    engine::GameObject& spawn(const std::string& templateName, engine::Vec3 at = {}) {
        return world.pool().spawn(templateName, at);
    }
    // Something with a tag and a small collider at a point, so the next physics step reports
    // a contact with whatever stands there.
    engine::GameObject& touch(const std::string& tag, engine::Vec3 at) {
        engine::GameObject& o = world.createObject("Toucher_" + tag);
        o.setTag(tag);
        o.transform().setPosition(at);
        o.add<engine::Body2D>();
        o.add<engine::CircleCollider>().radius = 0.1f;
        return o;
    }
    std::vector<std::string> cues() const { return audio.cueNames(); }
    bool loggedContaining(const std::string& part) const {
        for (const auto& line : engine::Log::lines())
            if (line.find(part) != std::string::npos) return true;
        return false;
    }
};

inline engine::Vec2 velocityOf(const engine::GameObject& o) { return o.get<engine::Body2D>()->velocity(); }

}  // namespace opponent_tests
