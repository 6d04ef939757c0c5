#pragma once
#include <filesystem>
#include <string>

namespace assetgen {

// Builds every sprite and sound of the content recipes into an output folder:
// sprites/<name>.png, sounds/<name>.wav and catalog.json. Files whose bytes did not change are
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

private:
    std::filesystem::path contentDir_;
    std::filesystem::path outDir_;
};

}  // namespace assetgen
