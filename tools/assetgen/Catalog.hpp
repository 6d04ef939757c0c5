#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tools/assetgen/ArtBook.hpp"

namespace assetgen {

// assets/catalog.json: every sprite with its file, pixel size, pivot and pixels per world unit,
// every sound with its file, length and whether it loops.
class Catalog {
public:
    static constexpr int kPixelsPerUnit = 100;

    void addSprite(const SpriteInfo& sprite, const std::string& file);
    void addSound(const std::string& name, const std::string& file, size_t samples, int sampleRate, bool loops);
    const nlohmann::json& json() const { return json_; }

private:
    nlohmann::json json_ = {{"pixelsPerUnit", kPixelsPerUnit},
                            {"pivotOrigin", "top-left"},
                            {"sprites", nlohmann::json::object()},
                            {"sounds", nlohmann::json::object()}};
};

}  // namespace assetgen
