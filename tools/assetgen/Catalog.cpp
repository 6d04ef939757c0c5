/*
 * Gathers sprite and sound descriptions into one JSON object, keyed by name. Adding a name again
 * replaces its entry, and there is no locking here, so callers on several threads must take turns.
 */
#include "tools/assetgen/Catalog.hpp"

#include <cmath>

namespace assetgen {

void Catalog::addSprite(const SpriteInfo& sprite, const std::string& file) {
    nlohmann::json entry = {{"file", file},
                            {"width", sprite.width},
                            {"height", sprite.height},
                            {"pivot", {sprite.pivotX, sprite.pivotY}},
                            {"pixelsPerUnit", kPixelsPerUnit}};
    // Optional traits appear only when set, so a reader must treat a missing key as no wrapping or
    // no slice.
    if (sprite.wrapX) entry["wrapX"] = true;
    if (sprite.slice) entry["slice"] = *sprite.slice;
    json_["sprites"][sprite.name] = entry;
}

// 100000 samples at 44100 Hz last 2.26757 s and are listed as 2.268.
void Catalog::addSound(const std::string& name, const std::string& file, size_t samples, int sampleRate, bool loops) {
    // Milliseconds are enough to plan with; the exact length is the sample count.
    const double seconds = std::round(static_cast<double>(samples) / sampleRate * 1000.0) / 1000.0;
    json_["sounds"][name] = {{"file", file}, {"seconds", seconds}, {"samples", samples}, {"sampleRate", sampleRate}, {"loop", loops}};
}

}  // namespace assetgen
