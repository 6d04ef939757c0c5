#pragma once
#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace engine {

// The built assets' catalog (assets/catalog.json): where each sprite and sound file is and the
// sizes the renderer needs. A missing or bad catalog is logged and leaves the catalog empty, so
// the game still runs, without pictures.
class AssetCatalog {
public:
    struct Sprite {
        std::filesystem::path file;
        int width = 0, height = 0;
        // Nine-slice borders in pixels (left, top, right, bottom), for stretched frames.
        std::optional<std::array<int, 4>> slice;
    };

    AssetCatalog() = default;
    static AssetCatalog load(const std::filesystem::path& assetsDir);

    const Sprite* sprite(const std::string& name) const;
    // The file of a sound, or the folder's usual place for it when the catalog does not list it.
    std::filesystem::path soundFile(const std::string& name) const;
    std::set<std::string> spriteNames() const;

private:
    std::filesystem::path folder_;
    std::map<std::string, Sprite> sprites_;
    std::map<std::string, std::filesystem::path> sounds_;
};

}  // namespace engine
