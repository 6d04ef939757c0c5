#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace server {

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
class Utf8 {
public:
    // The code points, or nothing when the text is not valid UTF-8.
    static std::optional<std::u32string> decode(std::string_view text);
    // The length the game's text fields count in (UTF-16 code units).
    static std::size_t utf16Length(const std::u32string& codePoints);
    // C0 and C1 controls, DEL, and the line and paragraph separators.
    static bool isControl(char32_t c);
    // Invisible format characters (Unicode category Cf), the bidirectional controls among them.
    static bool isFormat(char32_t c);
    // The space characters (Unicode category Zs), the ideographic space among them.
    static bool isSpace(char32_t c);
};

}  // namespace server
