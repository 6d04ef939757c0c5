/*
 * Decodes a typed name to code points once, so that the checks for forbidden characters, blank
 * names and length work on characters instead of bytes. Text that does not decode yields nothing,
 * which each caller handles in its own way.
 */
#include "services/DisplayName.hpp"

#include <vector>

namespace game {
namespace {

constexpr const char* kIdeographicSpace = "\u3000";

// The code points of strict UTF-8 text, or nothing.
std::optional<std::vector<char32_t>> decode(const std::string& text) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the number of bytes that follow; a stray continuation
        // byte such as 0x81 gives -1.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // Also rejects a sequence cut off by the end of the text, so the loop below stays within
        // it.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return std::nullopt;
        // The mask keeps the lead's payload bits. For E3 81 82, 0xE3 & 0x0F is 3, then 0xC1, then
        // 0x3042.
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) return std::nullopt;
            c = (c << 6) | (next & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 would decode to 0, below 0x80), values past Unicode's end
        // and surrogates.
        if (c < kLeast[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }
bool isSpace(char32_t c) { return c == U' ' || c == 0x3000; }

}  // namespace

std::optional<std::size_t> DisplayName::utf16Length(const std::string& text) {
    const auto points = decode(text);
    if (!points) return std::nullopt;
    std::size_t units = 0;
    for (char32_t c : *points) units += c >= 0x10000 ? 2 : 1;
    return units;
}

std::optional<std::string> DisplayName::problem(const std::string& typed) {
    if (typed.empty()) return "ユーザー名が入力されていません";
    const auto points = decode(typed);
    if (!points) return "使えない文字が含まれています";
    bool onlySpaces = true;
    for (char32_t c : *points) {
        if (isControl(c)) return "使えない文字が含まれています";
        onlySpaces = onlySpaces && isSpace(c);
    }
    if (onlySpaces) return "ユーザー名が入力されていません";
    // The length has a value here because decoding succeeded above. Characters from 0x10000 up
    // count twice, so five of them fit and six do not.
    if (*utf16Length(typed) > kMaxLength) return "ユーザー名は" + std::to_string(kMaxLength) + "文字までです";
    return std::nullopt;
}

std::string DisplayName::padded(const std::string& typed) {
    std::string name = typed;
    // Text that does not decode takes the minimum as its length and comes back unchanged.
    for (std::size_t n = utf16Length(typed).value_or(kMinLength); n < kMinLength; ++n) name += kIdeographicSpace;
    return name;
}

}  // namespace game
