#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services/FixedSecretSource.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"
#include "state/UserDataKeys.hpp"
#include "state/SaveData.hpp"
#include "support/GameWorld.hpp"

namespace testing_support {

// The game's user data as registration leaves it, every value "0" but the name, with overrides.
inline nlohmann::json registeredUserData(const nlohmann::json& overrides = nlohmann::json::object()) {
    nlohmann::json d = nlohmann::json::object();
    for (const auto& batch : game::UserDataKeys::registrationBatches("たまご"))
        for (const auto& [key, value] : batch) d[key] = value;
    for (const auto& [key, value] : overrides.items()) d[key] = value;
    return d;
}

// The game world over a scripted backend (set up per test) and fixed secret bytes.
struct BackendWorld : GameWorld {
    services::FixedSecretSource secrets{{}};
    std::unique_ptr<services::ScriptedBackend> backend;

    BackendWorld() { world.provide<services::SecretSource>(&secrets); }

    void useBackend(const nlohmann::json& config) {
        backend = std::make_unique<services::ScriptedBackend>(config, [this](std::function<void()> fn) {
            world.post(std::move(fn));
        });
        world.provide<services::Backend>(backend.get());
    }
    game::SaveData save() { return game::SaveData(store); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    // The request log's operations in order.
    std::vector<std::string> operations() const {
        std::vector<std::string> ops;
        for (const auto& r : backend->requests()) ops.push_back(r["op"].get<std::string>());
        return ops;
    }
};

}  // namespace testing_support
