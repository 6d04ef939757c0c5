/*
 * Decodes UTF-8 into code points and classifies them. decode works through the bytes one sequence
 * at a time and gives up on the first bad one, so callers get the whole text or nothing; empty
 * text decodes to an empty string. The other methods take its output and keep no state.
 */
#include "server/api/Utf8.hpp"

namespace server {

std::optional<std::u32string> Utf8::decode(std::string_view text) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room for any text.
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra;
        char32_t c;
        // The smallest value that needs this sequence length; anything below it was written
        // overlong.
        char32_t minimum;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, c = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, c = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, c = lead & 0x07, minimum = 0x10000;
        } else {
            // A continuation byte with no lead before it (0x80 to 0xBF), or 0xF8 and above.
            return std::nullopt;
        }
        // The last byte of the sequence is at i + extra and must lie inside the text, or the loop
        // below would read past its end.
        if (i + extra >= text.size()) return std::nullopt;
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            // Each continuation byte adds six bits: E3 81 82 starts as 3, becomes 0xC1, then
            // 0x3042.
            c = (c << 6) | (next & 0x3F);
        }
        // C0 80 gives 0, below its minimum of 0x80, and is refused; F5 80 80 80 gives 0x140000,
        // past the last code point.
        if (c < minimum || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::size_t Utf8::utf16Length(const std::u32string& codePoints) {
    std::size_t units = 0;
    // Code points from 0x10000 up take a surrogate pair in UTF-16.
    for (char32_t c : codePoints) units += c >= 0x10000 ? 2 : 1;
    return units;
}

bool Utf8::isControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

namespace {

struct Range {
    char32_t first, last;
};

template <std::size_t N>
bool inRanges(const Range (&ranges)[N], char32_t c) {
    for (const Range& r : ranges)
        if (c >= r.first && c <= r.last) return true;
    return false;
}

}  // namespace

bool Utf8::isFormat(char32_t c) {
    static constexpr Range kFormat[] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},   {0x070F, 0x070F},
        {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},   {0x200B, 0x200F},   {0x202A, 0x202E},
        {0x2060, 0x2064},   {0x2066, 0x206F},   {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD},
        {0x110CD, 0x110CD}, {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    return inRanges(kFormat, c);
}

bool Utf8::isSpace(char32_t c) {
    static constexpr Range kSpace[] = {
        {0x0020, 0x0020}, {0x00A0, 0x00A0}, {0x1680, 0x1680}, {0x2000, 0x200A},
        {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000},
    };
    return inRanges(kSpace, c);
}

}  // namespace server
