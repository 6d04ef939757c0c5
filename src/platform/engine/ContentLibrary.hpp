#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/AssetRef.hpp"
#include "platform/engine/Call.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

class GameObject;
class LoadContext;
class World;

// The game's authored content under one folder: scenes (scenes/<Name>.json), templates
// (templates/<name>.json, a template may name a `base` and override its fields), shared assets
// (records, timelines, animators, by kind) and the names of sprites and cues that exist.
// Everything is checked as it loads; a bad file throws a ContentError naming the file, the
// object and the field.
class ContentLibrary {
public:
    explicit ContentLibrary(std::filesystem::path contentDir = {});
    ~ContentLibrary();

    // Makes this library the world's scene loader and template factory.
    void install(World& world);

    void loadScene(World& world, const std::string& name);
    GameObject& instantiate(World& world, const std::string& templateName, Vec3 position, float rotation,
                            GameObject* parent);
    bool sceneExists(const std::string& name);
    bool templateExists(const std::string& name);
    AssetRef asset(const std::string& kind, const std::string& name);
    Call parseCall(const nlohmann::json& j, LoadContext& ctx) const;
    // The same for a call that comes from outside a content file; errors name `where`.
    Call parseCall(const nlohmann::json& j, const std::string& where);

    // Content given as text instead of a file (tests, generated content).
    void addScene(const std::string& name, const std::string& jsonText);
    void addTemplate(const std::string& name, const std::string& jsonText);
    void addAsset(const std::string& kind, const std::string& name, const std::string& jsonText);

    // Once set, sprite and cue references must name one of these; unset, any name passes.
    void setSpriteNames(std::set<std::string> names) { spriteNames_ = std::move(names); }
    void setCueNames(std::set<std::string> names) { cueNames_ = std::move(names); }
    bool spriteExists(const std::string& name) const { return !spriteNames_ || spriteNames_->count(name) > 0; }
    bool cueExists(const std::string& name) const { return !cueNames_ || cueNames_->count(name) > 0; }

    const std::filesystem::path& contentDir() const { return contentDir_; }

    // The sprites and cues named by what was built since the last scene began loading (its
    // objects and the templates made in it since): what the scene in play uses.
    const std::set<std::string>& spritesNamed() const { return spritesNamed_; }
    const std::set<std::string>& cuesNamed() const { return cuesNamed_; }
    // Scenes loaded so far, so that whoever keeps assets sees a scene change.
    unsigned scenesLoaded() const { return scenesLoaded_; }

private:
    class FileContext;
    // A file's text: given text first, then the file under the content folder.
    std::optional<std::string> readText(const std::string& relativePath) const;
    nlohmann::json parseFile(const std::string& relativePath) const;
    // A template's object tree with its bases applied.
    const nlohmann::json& templateTree(const std::string& name);
    nlohmann::json resolveTemplate(const std::string& name, int depth);
    // Applies a variant's or a scene instance's changes to a template's object tree.
    static void applyOverrides(nlohmann::json& tree, const nlohmann::json& overrides, LoadContext& ctx);

    std::filesystem::path contentDir_;
    std::map<std::string, std::string> texts_;
    std::map<std::string, nlohmann::json> templates_;
    std::map<std::string, AssetRef> assets_;
    std::optional<std::set<std::string>> spriteNames_;
    std::optional<std::set<std::string>> cueNames_;
    std::set<std::string> spritesNamed_;
    std::set<std::string> cuesNamed_;
    unsigned scenesLoaded_ = 0;
};

}  // namespace engine
