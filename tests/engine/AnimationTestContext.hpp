#pragma once
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/AssetTypes.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/LoadContext.hpp"

namespace testing_support {

// Reads one asset file the way the content loader does, without a content folder: calls check
// their component and operation against the registry, and errors name the file and field.
class AnimationTestContext : public engine::LoadContext {
public:
    explicit AnimationTestContext(std::string fileName) { file = std::move(fileName); }

    engine::World& world() override { fail("asset files cannot refer to objects"); }
    void defer(std::function<void()> fn) override { fn(); }
    engine::GameObject* findObject(std::string_view) override { return nullptr; }
    engine::Call parseCall(const nlohmann::json& j) override {
        if (!j.is_object() || !j.contains("target") || !j.contains("call")) fail("a call needs target and call");
        const auto target = j["target"].get<std::string>();
        const auto call = j["call"].get<std::string>();
        if (target.empty() || target[0] != '@') fail("a call target starts with \"@\"");
        const auto dot = call.find('.');
        if (dot == std::string::npos) fail("a call is \"Component.Operation\"");
        engine::Call c;
        c.target = target.substr(1);
        c.type = engine::ComponentRegistry::instance().find(call.substr(0, dot));
        if (!c.type) fail("unknown component \"" + call.substr(0, dot) + "\"");
        c.operation = c.type->operation(call.substr(dot + 1));
        if (!c.operation) fail("unknown operation \"" + call + "\"");
        return c;
    }
    bool templateExists(const std::string&) override { return false; }
    bool spriteExists(const std::string&) override { return false; }
    bool cueExists(const std::string&) override { return false; }
    engine::AssetRef asset(const std::string&, const std::string&) override { return {}; }
};

// Loads an asset of a registered kind from JSON text, as content/<folder>/<name>.json would be.
template <class T>
std::shared_ptr<const T> loadAsset(const std::string& kind, const std::string& name, const std::string& text) {
    const auto* type = engine::AssetTypes::instance().find(kind);
    if (!type) throw std::logic_error("asset kind not registered: " + kind);
    AnimationTestContext ctx(type->folder + "/" + name + ".json");
    return type->load(nlohmann::json::parse(text), ctx).template as<T>();
}

}  // namespace testing_support
