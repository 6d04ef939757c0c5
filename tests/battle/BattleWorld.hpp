#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/AudioBgmManager.hpp"
#include "battle/IngameInitializer.hpp"
#include "boot/GameSetup.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "platform/services/MemoryAnalytics.hpp"

namespace battle_tests {

inline const std::string kContent = POKOTAMA_SOURCE_DIR "/content";

// A headless run over the game's own content (scenes, stage scripts, stage table, cue sheet),
// with recording audio, analytics in memory and a store without a disk. The audio comes first
// so that it outlives the world's cue players.
struct BattleWorld {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::RecordingAudio audio{engine::CueSheet::load(kContent + "/audio/cues.json")};
    engine::MemoryKeyValueStore store;
    services::MemoryAnalytics analytics;
    engine::World world;
    engine::ContentLibrary content{kContent};

    BattleWorld() {
        game::registerEverything();
        engine::StaticRegistry::instance().resetAll();
        engine::Log::clear();
        content.install(world);
        world.provide<engine::AudioEngine>(&audio);
        world.provide<engine::KeyValueStore>(&store);
        world.provide<services::Analytics>(&analytics);
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    // The battle scene of the content with changes to the driver's fields.
    void battleSceneWith(const nlohmann::json& driverFields) {
        std::ifstream file(kContent + "/scenes/InGameScene.json");
        nlohmann::json scene = nlohmann::json::parse(file);
        for (auto& o : scene["objects"])
            if (o["name"] == "IngameInitializer")
                for (auto& c : o["components"])
                    if (c["type"] == "IngameInitializer") c.update(driverFields);
        content.addScene("InGameScene", scene.dump());
    }

    engine::GameObject& object(const std::string& path) {
        engine::GameObject* o = world.findByPath(path);
        if (!o) throw std::runtime_error("no object " + path);
        return *o;
    }
    game::IngameInitializer& driver() { return *object("IngameInitializer").get<game::IngameInitializer>(); }
    std::vector<std::string> cues() const { return audio.cueNames(); }
    bool logged(const std::string& line) const {
        for (const auto& l : engine::Log::lines())
            if (l == line) return true;
        return false;
    }
};

}  // namespace battle_tests
