/*
 * Turns each standard event into a name and a JSON parameter object and passes both to the sink's
 * record() within the call. Events without parameters send an empty object rather than null.
 */
#include "platform/services/Analytics.hpp"

namespace services {

using nlohmann::json;

void Analytics::gameStart() { record("game_start", json::object()); }
void Analytics::tutorialStart() { record("tutorial_start", json::object()); }
void Analytics::tutorialComplete() { record("tutorial_complete", json::object()); }
void Analytics::levelStart(const std::string& levelName) { record("level_start", {{"level_name", levelName}}); }
void Analytics::levelComplete(const std::string& levelName) {
    record("level_complete", {{"level_name", levelName}});
}
void Analytics::cutsceneStart(const std::string& sceneName) {
    record("cutscene_start", {{"scene_name", sceneName}});
}
void Analytics::cutsceneSkip(const std::string& sceneName) { record("cutscene_skip", {{"scene_name", sceneName}}); }
void Analytics::adStart(bool rewarded) { record("ad_start", {{"rewarded", rewarded}}); }
// Parentheses rather than braces: a braced json value could wrap the object in an array.
void Analytics::customEvent(const std::string& name, json::object_t params) { record(name, json(std::move(params))); }

std::string Analytics::compactText(const json& value) {
    // The indent of -1 selects the one-line form; line breaks inside strings come out escaped.
    return value.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace services
