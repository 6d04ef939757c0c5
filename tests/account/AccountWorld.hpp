#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/FixedSecretSource.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"
#include "services/UserDataKeys.hpp"
#include "services/UserLoginManager.hpp"
#include "state/SaveData.hpp"
#include "support/GameWorld.hpp"

namespace account_tests {

// The game's user data as registration leaves it, every value "0" but the name, with overrides.
inline nlohmann::json userData(const nlohmann::json& overrides = nlohmann::json::object()) {
    nlohmann::json d = nlohmann::json::object();
    for (const auto& batch : game::UserDataKeys::registrationBatches("たまご"))
        for (const auto& [key, value] : batch) d[key] = value;
    for (const auto& [key, value] : overrides.items()) d[key] = value;
    return d;
}

// The real title scene over a scripted backend and fixed secret bytes.
struct AccountWorld : testing_support::GameWorld {
    services::FixedSecretSource secrets{{}};
    std::unique_ptr<services::ScriptedBackend> backend;

    AccountWorld() { world.provide<services::SecretSource>(&secrets); }

    void useBackend(const nlohmann::json& config) {
        backend = std::make_unique<services::ScriptedBackend>(config, [this](std::function<void()> fn) { world.post(std::move(fn)); });
        world.provide<services::Backend>(backend.get());
    }
    void openTitle() {
        world.loadSceneNow("TitleScene");
        frames(30);
    }
    game::SaveData save() { return game::SaveData(store); }
    game::UserLoginManager& login() { return component<game::UserLoginManager>("UserLoginManager"); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    std::string text(const std::string& path) { return component<engine::Text>(path).text(); }
    void typeName(const std::string& name) {
        component<engine::InputField>("Canvas/RegistrationPopup/NameField").setText(name);
    }
    void addId(const std::string& id) {
        const std::string chars = game::UserLoginManager::StringUtils::PASSWORD_CHARS;
        std::vector<std::uint8_t> bytes;
        for (char c : id) bytes.push_back(static_cast<std::uint8_t>(chars.find(c)));
        secrets.add(bytes);
    }
    // The request log's operations in order.
    std::vector<std::string> operations() const {
        std::vector<std::string> ops;
        for (const auto& r : backend->requests()) ops.push_back(r["op"].get<std::string>());
        return ops;
    }
};

}  // namespace account_tests
