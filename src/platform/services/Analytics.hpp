#pragma once
#include <string>

#include <nlohmann/json.hpp>

namespace services {

// Reports what players do. The standard events have their own calls; the game's own events go
// through customEvent with a JSON object of parameters. Every sink receives both as an event
// name and a parameter object. Reporting never fails into the game: a sink that cannot deliver
// an event logs it and carries on.
class Analytics {
public:
    virtual ~Analytics() = default;

    void gameStart();                                  // "game_start"
    void tutorialStart();                              // "tutorial_start"
    void tutorialComplete();                           // "tutorial_complete"
    void levelStart(const std::string& levelName);     // "level_start" {"level_name"}
    void levelComplete(const std::string& levelName);  // "level_complete" {"level_name"}
    void cutsceneStart(const std::string& sceneName);  // "cutscene_start" {"scene_name"}
    void cutsceneSkip(const std::string& sceneName);   // "cutscene_skip" {"scene_name"}
    void adStart(bool rewarded);                       // "ad_start" {"rewarded"}
    void customEvent(const std::string& name, nlohmann::json::object_t params = {});

protected:
    virtual void record(const std::string& event, const nlohmann::json& params) = 0;
    // One-line JSON text; bytes that are not UTF-8 become U+FFFD instead of throwing.
    static std::string compactText(const nlohmann::json& value);
};

}  // namespace services
