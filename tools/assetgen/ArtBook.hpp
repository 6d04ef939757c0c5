#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/Color.hpp"
#include "tools/assetgen/Image.hpp"
#include "tools/assetgen/SpriteInfo.hpp"

namespace assetgen {

// The art recipes: every file of content/art may hold "colors" (the palette), "parts" (reusable
// shape lists) and "sprites" (pictures to make, each a canvas size, a pivot and shapes).
class ArtBook {
public:
    using Json = nlohmann::json;

    static ArtBook load(const std::filesystem::path& artDir);
    // Files given as (file name, parsed content), for tests and tools.
    static ArtBook fromFiles(const std::vector<std::pair<std::string, Json>>& files);

    const std::vector<std::string>& spriteNames() const { return order_; }
    SpriteInfo info(const std::string& name) const;
    Image render(const std::string& name) const;

private:
    struct Entry {
        std::string file;
        Json recipe;
    };
    void addFile(const std::string& file, const Json& content);
    const Entry& entry(const std::string& name, const std::string& where) const;
    const Json* inherited(const Entry& e, const char* key) const;

    std::map<std::string, Color> palette_;
    std::map<std::string, Json> parts_;
    std::map<std::string, Entry> sprites_;
    std::vector<std::string> order_;
};

}  // namespace assetgen
