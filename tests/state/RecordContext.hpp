#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>

#include "platform/engine/AssetTypes.hpp"
#include "platform/engine/LoadContext.hpp"

// The little of a content loader that record files need: where errors point, which sprites
// exist, and shared assets read from a content folder through the registered asset kinds.
class RecordContext : public engine::LoadContext {
public:
    explicit RecordContext(std::string fileName = "records/Test.json",
                           std::filesystem::path contentDir = POKOTAMA_SOURCE_DIR "/content")
        : contentDir_(std::move(contentDir)) {
        file = std::move(fileName);
    }

    // Unset, every sprite name passes; every cue name does.
    std::optional<std::set<std::string>> sprites;

    engine::World& world() override { fail("records cannot refer to objects"); }
    void defer(std::function<void()> fn) override { fn(); }
    engine::GameObject* findObject(std::string_view) override { return nullptr; }
    engine::Call parseCall(const nlohmann::json&) override { fail("records hold no calls"); }
    bool templateExists(const std::string& name) override {
        return std::filesystem::exists(contentDir_ / "templates" / (name + ".json"));
    }
    bool spriteExists(const std::string& name) override { return !sprites || sprites->count(name) > 0; }
    bool cueExists(const std::string&) override { return true; }
    engine::AssetRef asset(const std::string& kind, const std::string& name) override {
        const engine::AssetTypes::Kind* type = engine::AssetTypes::instance().find(kind);
        if (!type) return {};
        std::ifstream in(contentDir_ / type->folder / (name + ".json"));
        if (!in) return {};
        RecordContext inner(type->folder + "/" + name + ".json", contentDir_);
        return type->load(nlohmann::json::parse(in), inner);
    }

private:
    std::filesystem::path contentDir_;
};
