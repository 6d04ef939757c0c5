#pragma once
#include <optional>
#include <string>

namespace game {

// The rules for a name a player types at registration, checked before anything is sent.
class DisplayName {
public:
    static constexpr std::size_t kMaxLength = 10;  // UTF-16 code units, as the text field counts
    static constexpr std::size_t kMinLength = 3;

    // The caution to show for a name that cannot be registered, or nothing when it can:
    // empty, too long, not UTF-8, with a control character, or nothing but spaces.
    static std::optional<std::string> problem(const std::string& typed);
    // Every name has at least three characters at the backend: one character gets two
    // ideographic spaces after it, two characters one.
    static std::string padded(const std::string& typed);
    // Length in UTF-16 code units, or nothing for text that is not UTF-8.
    static std::optional<std::size_t> utf16Length(const std::string& text);
};

}  // namespace game
