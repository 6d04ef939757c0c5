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
#include "support/GameWorld.hpp"

namespace battle_tests {

inline const std::string kContent = POKOTAMA_SOURCE_DIR "/content";

// The game world for the battle scene of the content (its scenes, stage scripts, stage table).
struct BattleWorld : testing_support::GameWorld {
    // The battle scene of the content with changes to the driver's fields.
    void battleSceneWith(const nlohmann::json& driverFields) {
        std::ifstream file(kContent + "/scenes/InGameScene.json");
        nlohmann::json scene = nlohmann::json::parse(file);
        for (auto& o : scene["objects"])
            if (o.value("name", "") == "IngameInitializer")
                for (auto& c : o["components"])
                    if (c["type"] == "IngameInitializer") c.update(driverFields);
        content.addScene("InGameScene", scene.dump());
    }

    game::IngameInitializer& driver() { return *object("IngameInitializer").get<game::IngameInitializer>(); }
};

}  // namespace battle_tests
