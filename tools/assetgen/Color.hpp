#pragma once
#include <optional>
#include <string>

namespace assetgen {

// A straight-alpha colour with channels 0..1.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    // "#rrggbb" or "#rrggbbaa"; nothing for anything else.
    static std::optional<Color> parseHex(const std::string& text);
    Color withAlpha(float alphaFactor) const { return {r, g, b, a * alphaFactor}; }
    static Color lerp(const Color& from, const Color& to, float t);
};

}  // namespace assetgen
