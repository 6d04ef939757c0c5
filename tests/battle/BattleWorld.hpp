#pragma once
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "audio/AudioBgmManager.hpp"
#include "battle/IngameInitializer.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/services/MemoryAnalytics.hpp"
#include "platform/services/ScriptedAdService.hpp"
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

    services::ScriptedAdService ads{[this](std::function<void()> fn) { world.post(std::move(fn)); }};

    // The battle scene with stage scripts that place nothing, so only the test touches the
    // character; the first frame has run.
    void quietBattle() {
        world.provide<services::AdService>(&ads);
        content.addAsset("timeline", "test/quiet", R"({"length": 900, "tracks": []})");
        battleSceneWith({{"_InGameTimeLine", {"timeline:test/quiet", "timeline:test/quiet", "timeline:test/quiet"}}});
        world.loadSceneNow("InGameScene");
        frames(1);
    }
    // Something tagged `tag` where the character is, for one physics step; gone afterwards.
    void touchPlayer(const std::string& tag) {
        engine::GameObject& o = world.createObject("Toucher_" + tag);
        o.setTag(tag);
        o.transform().setPosition(object("Shooting_Player").transform().position());
        o.add<engine::Body2D>();
        o.add<engine::CircleCollider>().setRadius(0.1f);
        frames(2);
        world.destroy(o);
        frames(1);
    }
    int count(const std::string& cue) const {
        int n = 0;
        for (const auto& c : cues()) n += c == cue;
        return n;
    }
};

}  // namespace battle_tests
