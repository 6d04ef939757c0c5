/*
 * Decides whether client input is acceptable: the rules run in order, the first broken one leaves
 * through refuse() as a ServiceError, and a normal return means the input passed. Ids and
 * statistic names share one ASCII test on bytes. Display names and user-data keys are decoded
 * first, so their rules see code points. Nothing is changed or kept between calls.
 */
#include "server/api/InputRules.hpp"

#include <algorithm>

#include "server/api/ServiceError.hpp"
#include "server/api/Utf8.hpp"

namespace server {
namespace {

[[noreturn]] void refuse(const std::string& message) { throw ServiceError(ErrorCode::InvalidRequest, message); }

// Compared by range, as std::isalnum depends on the locale and must not be given a negative char.
bool isPlainIdCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
}

bool isPlainId(const std::string& text, std::size_t maxLength) {
    return !text.empty() && text.size() <= maxLength && std::all_of(text.begin(), text.end(), isPlainIdCharacter);
}

bool hasControl(const std::u32string& text) { return std::any_of(text.begin(), text.end(), Utf8::isControl); }

}  // namespace

void InputRules::checkCustomId(const std::string& id) {
    if (!isPlainId(id, kMaxIdLength))
        refuse("the custom id must be 1 to " + std::to_string(kMaxIdLength) +
               " characters of letters, digits, '_' and '-'");
}

void InputRules::checkDisplayName(const std::string& name) {
    const auto text = Utf8::decode(name);
    if (!text) refuse("the display name is not valid UTF-8");
    if (hasControl(*text)) refuse("the display name contains a control character");
    if (std::any_of(text->begin(), text->end(), Utf8::isFormat))
        refuse("the display name contains an invisible format or text-direction character");
    // all_of is true for empty text, so an empty name is refused here, before its length is looked
    // at.
    if (std::all_of(text->begin(), text->end(), Utf8::isSpace)) refuse("the display name is only spaces");
    // A character beyond U+FFFF takes two units, so two emoji of that kind count as 4 and pass,
    // while two letters count as 2 and are refused.
    const auto length = Utf8::utf16Length(*text);
    if (length < kMinNameLength || length > kMaxNameLength)
        refuse("the display name must be " + std::to_string(kMinNameLength) + " to " +
               std::to_string(kMaxNameLength) + " characters long");
}

void InputRules::checkUserDataWrite(const UserData& entries) {
    if (entries.empty()) refuse("a user-data write needs at least one key");
    if (entries.size() > kMaxKeysPerWrite)
        refuse("a user-data write carries at most " + std::to_string(kMaxKeysPerWrite) + " keys, this one has " +
               std::to_string(entries.size()));
    for (const auto& [key, value] : entries) {
        const auto keyText = Utf8::decode(key);
        if (!keyText) refuse("a user-data key is not valid UTF-8");
        // The size is in code points: 64 two-byte letters fit although they take 128 bytes.
        if (keyText->empty() || keyText->size() > kMaxKeyLength || hasControl(*keyText))
            refuse("a user-data key must be 1 to " + std::to_string(kMaxKeyLength) +
                   " characters without control characters");
        if (value.size() > kMaxValueBytes)
            refuse("the value of \"" + key + "\" is " + std::to_string(value.size()) + " bytes, at most " +
                   std::to_string(kMaxValueBytes) + " are kept");
        // NUL is valid UTF-8, so decoding alone would let it through. Other control characters,
        // such as line breaks, are allowed in a value, unlike in a key.
        if (!Utf8::decode(value) || value.find('\0') != std::string::npos)
            refuse("the value of \"" + key + "\" is not valid UTF-8 text");
    }
}

void InputRules::checkStatisticName(const std::string& name) {
    if (!isPlainId(name, kMaxStatisticNameLength))
        refuse("a statistic name must be 1 to " + std::to_string(kMaxStatisticNameLength) +
               " characters of letters, digits, '_' and '-'");
}

void InputRules::checkLeaderboardRange(int start, int maxEntries) {
    if (start < 0) refuse("a leaderboard starts at position 0 or later");
    if (maxEntries < 1 || maxEntries > kMaxLeaderboardEntries)
        refuse("a leaderboard read returns 1 to " + std::to_string(kMaxLeaderboardEntries) + " entries");
}

}  // namespace server
