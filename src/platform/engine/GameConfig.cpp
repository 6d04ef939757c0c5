/*
 * Reads the game's settings from a JSON file into a GameConfig. Loading only fetches the text and
 * hands it to parse, which goes through the top-level keys and checks each value before storing
 * it. A setting that is left out keeps its default, while an unknown key or a wrong type throws a
 * ContentError with the file and field.
 */
#include "platform/engine/GameConfig.hpp"

#include <fstream>
#include <set>
#include <sstream>

#include "platform/engine/ContentError.hpp"
#include "platform/json/BoundedJson.hpp"

namespace engine {
namespace {

// Marked noreturn because callers go on to use the value they have just checked. The object name
// stays empty, as settings belong to no game object.
[[noreturn]] void fail(const std::string& file, const std::string& field, const std::string& problem) {
    throw ContentError(file, "", field, problem);
}

std::string stringAt(const nlohmann::json& j, const std::string& file, const std::string& field) {
    if (!j.is_string()) fail(file, field, "expected a string, got " + std::string(j.type_name()));
    return j.get<std::string>();
}

}  // namespace

GameConfig GameConfig::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    // A file that cannot be opened is no error: the game runs on the defaults.
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return parse(text.str(), file.string());
}

GameConfig GameConfig::parse(const std::string& jsonText, const std::string& fileName) {
    nlohmann::json j;
    try {
        // Parse errors are turned into ContentError, so callers of parse handle one kind of
        // exception for bad settings.
        j = platform::BoundedJson::parse(jsonText, true);
    } catch (const platform::BoundedJson::Error& e) {
        fail(fileName, "", e.what());
    }
    if (!j.is_object()) fail(fileName, "", "expected a JSON object");
    // A new setting needs both an entry here and a branch below: without the entry it is refused
    // as unknown, without the branch its value is ignored.
    static const std::set<std::string> known{"backendAddress", "adGameId", "developmentBuild", "fontPath", "webAddresses", "backButton"};
    GameConfig c;
    for (const auto& [key, value] : j.items()) {
        if (!known.count(key)) fail(fileName, key, "unknown setting");
        if (key == "backendAddress") c.backendAddress = stringAt(value, fileName, key);
        else if (key == "adGameId") c.adGameId = stringAt(value, fileName, key);
        else if (key == "fontPath") c.fontPath = stringAt(value, fileName, key);
        else if (key == "developmentBuild") {
            if (!value.is_boolean()) fail(fileName, key, "expected true or false");
            c.developmentBuild = value.get<bool>();
        } else if (key == "webAddresses") {
            if (!value.is_object()) fail(fileName, key, "expected an object of name → address");
            for (const auto& [name, address] : value.items())
                c.webAddresses[name] = stringAt(address, fileName, key + "." + name);
        } else if (key == "backButton") {
            if (!value.is_object()) fail(fileName, key, "expected an object of scene name → call");
            for (const auto& [scene, call] : value.items()) {
                // The size test refuses extra keys, so an entry cannot mix both forms. Only the
                // shape is checked here, not whether the button or target exists.
                const bool button = call.is_object() && call.size() == 1 && call.contains("button") &&
                                    call["button"].is_string() && call["button"].get<std::string>().rfind('@', 0) == 0;
                const bool operation = call.is_object() && call.size() == 2 && call.contains("target") && call.contains("call");
                if (!button && !operation)
                    fail(fileName, key + "." + scene,
                         "expected {\"button\": \"@Path/To/Button\"} or {\"target\": \"@Object\", \"call\": \"Component.Operation\"}");
                c.backButton[scene] = call;
            }
        }
    }
    return c;
}

}  // namespace engine
