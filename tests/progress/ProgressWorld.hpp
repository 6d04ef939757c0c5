/*
 * Extends the game world with scripted services for tests of the ranking and result screens. The
 * constructor registers the services and stores a user before a scene is loaded, so components
 * find them from their first frame. Backend and ads deliver through world.post, so tests run
 * frames after a request before they look at the screen. The helpers then read texts, visibility,
 * requests and cues.
 */
#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>
#include <unistd.h>

#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/DataFolder.hpp"
#include "platform/services/LoggingClipboard.hpp"
#include "platform/services/LoggingShare.hpp"
#include "platform/services/ScriptedAdService.hpp"
#include "platform/services/WebAddresses.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"
#include "support/GameWorld.hpp"

namespace progress_tests {

// Used both as the stored USER_ID and as the account the backend script knows; a login needs the
// two to agree.
inline const char* kUserId = "abc12345";

// The game world with a scripted backend and ad service, as the screens after a sortie find it:
// the player has an account and logged in on the title.
struct ProgressWorld : testing_support::GameWorld {
    services::ScriptedBackend backend;
    services::ScriptedAdService ads;
    services::LoggingShare share;
    services::LoggingClipboard clipboard;
    // Of this test process alone: tests run side by side.
    services::DataFolder dataFolder{std::filesystem::temp_directory_path() /
                                    ("pokotama-progress-tests-" + std::to_string(::getpid()))};
    services::WebAddresses web{{{"promotionVideo", "https://example.com/movie"}, {"contact", "https://example.com/contact"}}};

    // The base with its world is built before these members, so the callbacks can capture this and
    // post into it. Tests pass their own scripts to make a service fail.
    explicit ProgressWorld(const nlohmann::json& backendScript = defaultBackend(),
                           const nlohmann::json& adScript = nlohmann::json::object())
        : backend(backendScript, [this](std::function<void()> fn) { world.post(std::move(fn)); }),
          ads([this](std::function<void()> fn) { world.post(std::move(fn)); }, adScript) {
        world.provide<services::Backend>(&backend);
        world.provide<services::AdService>(&ads);
        world.provide<services::Share>(&share);
        world.provide<services::Clipboard>(&clipboard);
        world.provide<services::DataFolder>(&dataFolder);
        world.provide<services::WebAddresses>(&web);
        store.setString("USER_ID", kUserId);
        store.setString("USER_NAME", "たまご");
    }

    static nlohmann::json defaultBackend() { return {{"accounts", {kUserId}}, {"loggedIn", true}}; }

    void load(const std::string& scene) {
        world.loadSceneNow(scene);
        frames(1);
    }
    std::string text(const std::string& path) { return component<engine::Text>(path).text(); }
    // Looks at the whole parent chain: an object that is active itself counts as hidden under an
    // inactive parent.
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    void click(const std::string& path) {
        // Presses the button through its component and not by a pointer position, then runs one
        // frame.
        component<engine::Button>(path).click();
        frames(1);
    }
    // The backend's requests of one operation, in order.
    std::vector<nlohmann::json> requests(const std::string& op) const {
        std::vector<nlohmann::json> out;
        for (const auto& r : backend.requests())
            if (r["op"] == op) out.push_back(r);
        return out;
    }
    int count(const std::string& cue) const {
        int n = 0;
        for (const auto& c : cues()) n += c == cue;
        return n;
    }
};

}  // namespace progress_tests
