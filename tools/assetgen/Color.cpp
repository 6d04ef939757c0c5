/*
 * Converts hex text to a colour with channels 0..1 and blends two colours channel by channel.
 */
#include "tools/assetgen/Color.hpp"

#include <cctype>

namespace assetgen {

std::optional<Color> Color::parseHex(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        // Both digits are tested first because std::stoi would also take a sign, as in "+f".
        // "#ff0080" gives 1, 0, about 0.502 and the preset alpha 1.
        if (!std::isxdigit(static_cast<unsigned char>(text[i])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 1])))
            return std::nullopt;
        channels[k] = static_cast<float>(std::stoi(text.substr(i, 2), nullptr, 16)) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// t is not clamped, so values outside 0..1 go beyond the two colours.
Color Color::lerp(const Color& from, const Color& to, float t) {
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

}  // namespace assetgen
