#pragma once
#include <cmath>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BulletGauge.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "platform/services/LoggingVibration.hpp"
#include "state/SaveData.hpp"
#include "support/GameWorld.hpp"

namespace player_tests {

inline const std::string kContent = POKOTAMA_SOURCE_DIR "/content";

// A headless run over the game's content folder with a small battle scene around the character
// template: the camera "Pixel" at the origin (200 pixels a unit, so world x −2.84 is screen x 392),
// the two layers of the pop-up numbers and a full gauge bar. The audio comes first so that it
// outlives the world's cue players.
struct PlayerWorld : testing_support::GameWorld {
    static constexpr float kPixelsPerUnit = 200;

    // Loads the scene under `sceneName` with the character (its PlayerBasicSetting fields changed
    // by `playerFields`) and `extra` objects, and runs its first frame.
    void battle(const nlohmann::json& playerFields = nlohmann::json::object(),
                const std::vector<nlohmann::json>& extra = {}, const std::string& sceneName = "InGameScene") {
        nlohmann::json fields = {{"_BulletGage", "@Canvas_InGame/BulletGage"}};
        if (!playerFields.is_null()) fields.update(playerFields);
        nlohmann::json objects = nlohmann::json::parse(R"([
            {"name": "Pixel", "components": [{"type": "Camera", "main": true}]},
            {"name": "TextCanvas", "components": [{"type": "Canvas"}]},
            {"name": "Canvas_InGame", "components": [{"type": "Canvas"}], "children": [
              {"name": "BulletGage", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [280, 40]}]}]}
        ])");
        nlohmann::json player = {{"template", "player/Shooting_Player"}};
        player["set"][""]["PlayerBasicSetting"] = fields;
        objects.push_back(player);
        for (const auto& o : extra) objects.push_back(o);
        content.addScene(sceneName, nlohmann::json{{"objects", objects}}.dump());
        world.loadSceneNow(sceneName);
        frames(1);
    }

    engine::GameObject& playerObject() { return object("Shooting_Player"); }
    game::PlayerBasicSetting& player() { return *playerObject().get<game::PlayerBasicSetting>(); }
    float gauge() { return player().gauge(); }
    void setGauge(float v) { player().setGauge(v); }

    static engine::Vec2 screenOf(engine::Vec2 world) {
        return {960 + world.x * kPixelsPerUnit, 540 + world.y * kPixelsPerUnit};
    }
    // A finger put down and lifted at a screen point: Began in the next frame, Ended the one after.
    void tapScreen(engine::Vec2 screen, int finger = 0) { world.input().tap(screen, finger); }
    // Taps and runs the two frames of the tap.
    void tapAndLift(engine::Vec2 screen) {
        tapScreen(screen);
        frames(2);
    }

    std::vector<engine::GameObject*> active(const std::string& tag) const { return world.findAllWithTag(tag); }
    int count(const std::string& cue) const {
        int n = 0;
        for (const auto& c : cues()) n += c == cue;
        return n;
    }
    game::SaveData save() { return game::SaveData(store); }
};

}  // namespace player_tests
