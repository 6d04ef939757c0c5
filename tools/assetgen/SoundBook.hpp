#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/SampleBuffer.hpp"

namespace assetgen {

// The sound recipes, one per cue name: short effects in the "sounds" maps of content/sounds/*.json
// (presets.json holds the shared effect presets, instruments and drum kits) and one song per
// file in content/sounds/music/.
class SoundBook {
public:
    using Json = nlohmann::json;

    static SoundBook load(const std::filesystem::path& soundDir);
    // presets: the presets file; effects: (file, content with "sounds"); songs: (file, recipe), named by file stem.
    static SoundBook fromFiles(const Json& presets, const std::vector<std::pair<std::string, Json>>& effects,
                               const std::vector<std::pair<std::string, Json>>& songs);

    const std::vector<std::string>& soundNames() const { return order_; }
    bool contains(const std::string& name) const { return recipes_.count(name) > 0; }
    // Songs, as against short effects.
    bool isMusic(const std::string& name) const { return recipes_.at(name).music; }
    SampleBuffer render(const std::string& name) const;

private:
    struct Entry {
        std::string file;
        Json recipe;
        bool music;
    };
    void add(const std::string& name, Entry entry);

    Json presets_;
    std::map<std::string, Entry> recipes_;
    std::vector<std::string> order_;
};

}  // namespace assetgen
