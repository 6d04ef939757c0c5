#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Builds every sprite and sound of the content recipes into an output folder:
// sprites/<name>.png, sounds/<name>.ogg for songs and .wav for effects, and catalog.json. Files whose bytes did not change are
// left alone, so that their timestamps only move when the picture or sound does.
class AssetGenerator {
public:
    struct Report {
        int sprites = 0;
        int sounds = 0;
        int written = 0;
    };

    AssetGenerator(std::filesystem::path contentDir, std::filesystem::path outDir)
        : contentDir_(std::move(contentDir)), outDir_(std::move(outDir)) {}

    // Throws RecipeError for a bad recipe and std::runtime_error when a file cannot be written.
    Report run(unsigned jobs) const;
    // A sound's file: songs as Ogg Vorbis, short effects as they are (WAV).
    static std::string soundFileName(const std::string& name, bool music);
    static std::vector<std::uint8_t> encodeSound(const std::vector<float>& samples, bool music);

private:
    std::filesystem::path contentDir_;
    std::filesystem::path outDir_;
};

}  // namespace assetgen
