/*
 * Reads catalog.json into maps from name to sprite or sound and answers lookups from them. load
 * goes in stages: open, parse, check for an object, then check entry by entry. A failure in the
 * first three returns a catalog with only its folder set, while a bad entry is skipped and the
 * rest still load. The folder is stored first because soundFile builds its fallback path from it.
 */
#include "platform/sdl/AssetCatalog.hpp"

#include <algorithm>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"
#include "platform/json/BoundedJson.hpp"

namespace engine {
namespace {

// A file named by the catalog, which must stay inside the assets folder.
std::optional<std::filesystem::path> fileIn(const std::filesystem::path& folder, const nlohmann::json& entry) {
    if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string()) return std::nullopt;
    // Normalising moves surplus ".." parts to the front, so testing the first part is enough:
    // "a/../../b" becomes "../b" and is refused, while "a/../b" becomes "b" and passes.
    const std::filesystem::path rel = std::filesystem::path(entry["file"].get<std::string>()).lexically_normal();
    if (rel.empty() || rel.is_absolute() || *rel.begin() == "..") return std::nullopt;
    return folder / rel;
}

}  // namespace

AssetCatalog AssetCatalog::load(const std::filesystem::path& assetsDir) {
    AssetCatalog catalog;
    catalog.folder_ = assetsDir;
    const std::filesystem::path file = assetsDir / "catalog.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::error("asset catalog " + file.string() + " cannot be read: no pictures will show (build the pokotama_assets target)");
        return catalog;
    }
    nlohmann::json json;
    try {
        json = platform::BoundedJson::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    } catch (const platform::BoundedJson::Error& e) {
        Log::error("asset catalog " + file.string() + " cannot be read: " + e.what());
        return catalog;
    }
    if (!json.is_object()) {
        Log::error("asset catalog " + file.string() + " is not a JSON object");
        return catalog;
    }
    const nlohmann::json sprites = json.value("sprites", nlohmann::json::object());
    const nlohmann::json sounds = json.value("sounds", nlohmann::json::object());
    for (const auto& [name, entry] : sprites.items()) {
        const auto path = fileIn(assetsDir, entry);
        // The path test must come first: fileIn has refused entries that are not objects, on which
        // value() would throw. A missing width or height reads as null, which is not an integer.
        if (!path || !entry.value("width", nlohmann::json()).is_number_integer() ||
            !entry.value("height", nlohmann::json()).is_number_integer()) {
            Log::error("asset catalog " + file.string() + ": sprite \"" + name + "\" has no file or size, left out");
            continue;
        }
        Sprite s{*path, entry["width"].get<int>(), entry["height"].get<int>(), std::nullopt};
        const auto& slice = entry.value("slice", nlohmann::json());
        // The borders are optional: anything but four integers leaves slice empty and the sprite
        // is still kept.
        if (slice.is_array() && slice.size() == 4 &&
            std::all_of(slice.begin(), slice.end(), [](const nlohmann::json& v) { return v.is_number_integer(); }))
            s.slice = std::array<int, 4>{slice[0].get<int>(), slice[1].get<int>(), slice[2].get<int>(), slice[3].get<int>()};
        catalog.sprites_[name] = s;
    }
    // Sounds need only a file; a bad entry is dropped without a log line, and soundFile then gives
    // its fallback.
    for (const auto& [name, entry] : sounds.items())
        if (const auto path = fileIn(assetsDir, entry)) catalog.sounds_[name] = *path;
    return catalog;
}

const AssetCatalog::Sprite* AssetCatalog::sprite(const std::string& name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : &it->second;
}

std::filesystem::path AssetCatalog::soundFile(const std::string& name) const {
    auto it = sounds_.find(name);
    return it != sounds_.end() ? it->second : folder_ / "sounds" / (name + ".wav");
}

std::set<std::string> AssetCatalog::spriteNames() const {
    std::set<std::string> names;
    for (const auto& [name, s] : sprites_) names.insert(name);
    return names;
}

}  // namespace engine
