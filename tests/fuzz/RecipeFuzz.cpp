// The asset generator's recipe readers: the first byte picks an art file (its small sprites are
// also drawn) or a file of sound effects on the game's presets (each is also rendered). A recipe
// may fail only with a RecipeError.
#include <cstdint>
#include <string>

#include "tools/assetgen/ArtBook.hpp"
#include "tools/assetgen/RecipeError.hpp"
#include "tools/assetgen/RecipeValues.hpp"
#include "tools/assetgen/SoundBook.hpp"

namespace {

using assetgen::RecipeValues;

// Drawing is quick for small sprites; big ones would only slow the search down.
constexpr long kMaxDrawnPixels = 128 * 128;

void readArt(const std::string& text) {
    const auto book = assetgen::ArtBook::fromFiles({{"art.json", RecipeValues::parse(text, "art.json")}});
    for (const std::string& name : book.spriteNames()) {
        const auto info = book.info(name);
        if (static_cast<long>(info.width) * info.height <= kMaxDrawnPixels) book.render(name);
    }
}

void readSounds(const std::string& text) {
    static const auto presets = RecipeValues::readFile(POKOTAMA_SOURCE_DIR "/content/sounds/presets.json");
    const auto book = assetgen::SoundBook::fromFiles(presets, {{"effects.json", RecipeValues::parse(text, "effects.json")}}, {});
    for (const std::string& name : book.soundNames()) book.render(name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    try {
        if (data[0] % 2 == 0) readArt(text);
        else readSounds(text);
    } catch (const assetgen::RecipeError&) {
    }
    return 0;
}
