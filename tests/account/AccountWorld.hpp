#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/Text.hpp"
#include "services/UserLoginManager.hpp"
#include "support/BackendWorld.hpp"

namespace account_tests {

inline nlohmann::json userData(const nlohmann::json& overrides = nlohmann::json::object()) {
    return testing_support::registeredUserData(overrides);
}

// The real title scene over a scripted backend and fixed secret bytes.
struct AccountWorld : testing_support::BackendWorld {
    void openTitle() {
        world.loadSceneNow("TitleScene");
        frames(30);
    }
    game::UserLoginManager& login() { return component<game::UserLoginManager>("UserLoginManager"); }
    std::string text(const std::string& path) { return component<engine::Text>(path).text(); }
    void typeName(const std::string& name) {
        component<engine::InputField>("Canvas/RegistrationPopup/NameField").setText(name);
    }
    // Frames until the condition holds, for backends that answer from their own thread.
    bool framesUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 600; ++i) {
            frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Queues the secret bytes that make this id.
    void addId(const std::string& id) {
        const std::string chars = game::UserLoginManager::StringUtils::PASSWORD_CHARS;
        std::vector<std::uint8_t> bytes;
        for (char c : id) bytes.push_back(static_cast<std::uint8_t>(chars.find(c)));
        secrets.add(bytes);
    }
};

}  // namespace account_tests
