#pragma once
#include <filesystem>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// The settings the game is configured with (content/config.json); command-line flags override
// them. A missing file gives the defaults; a bad one throws a ContentError naming the field.
//
//   {"backendAddress": "", "adGameId": "…", "developmentBuild": true, "fontPath": "…",
//    "webAddresses": {"contact": "https://…", "promotionVideo": "https://…"},
//    "backButton": {"InGameScene": {"button": "@Canvas_InGame/PauseButton"},
//                   "TitleScene": {"target": "@UserLoginManager", "call": "UserLoginManager.…"}}}
//
// An empty backend address means the backend runs inside the game on the data folder.
// "backButton" says, per scene, what Escape (a phone's back key) does: click a button, as a tap
// would and only while it is usable, or run an operation.
struct GameConfig {
    std::string backendAddress;
    std::string adGameId;
    bool developmentBuild = true;
    std::filesystem::path fontPath;
    std::map<std::string, std::string> webAddresses;
    std::map<std::string, nlohmann::json> backButton;

    static GameConfig load(const std::filesystem::path& file);
    static GameConfig parse(const std::string& jsonText, const std::string& fileName);
};

}  // namespace engine
