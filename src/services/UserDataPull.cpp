/*
 * Turns the backend's text values into integers and holds them until the whole set is known to be
 * good. The constructor pairs each device key with its value in a fixed order, parsing stops at
 * the first bad value, and apply writes the pairs to the save only if there was none.
 */
#include "services/UserDataPull.hpp"

#include <charconv>

#include "state/UserDataKeys.hpp"
#include "state/SaveData.hpp"

namespace game {

std::int32_t UserDataPull::read(const services::UserData& data, const std::string& key) {
    if (!problem_.empty()) return 0;
    const auto it = data.find(key);
    if (it == data.end()) {
        problem_ = "\"" + key + "\" is missing";
        return 0;
    }
    const std::string& text = it->second;
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be consumed: "-5" passes, while "12a", " 7", an empty text and
    // "2147483648", one past the 32-bit maximum, are refused.
    if (text.empty() || error != std::errc{} || stop != end || text[0] == '+') {
        problem_ = "\"" + key + "\" is not a decimal integer: \"" + text + "\"";
        return 0;
    }
    return value;
}

UserDataPull::UserDataPull(const services::UserData& data) {
    auto mirror = [&](const std::string& deviceKey, const std::string& backendKey) {
        values_.emplace_back(deviceKey, read(data, backendKey));
    };
    mirror(SaveKeys::possessionPt, UserDataKeys::possessionPt);
    mirror(SaveKeys::shortMoviePlayback, UserDataKeys::shortMoviePlayback);
    mirror(SaveKeys::stageClearProgress, UserDataKeys::clearProgress);
    // This flag and the present are kept apart from values_, so apply does not write them to the
    // device.
    blocked_ = read(data, UserDataKeys::accountBlocked) == 1;
    present_ = read(data, UserDataKeys::presentPt);
    for (int n = 1; n <= SaveKeys::kItems; ++n) mirror(SaveKeys::equipment(n), UserDataKeys::item(n));
    for (int n = 1; n <= UserDataKeys::kCostumes; ++n) mirror(SaveKeys::dressup(n), UserDataKeys::costume(n));
    for (int s = 1; s <= SaveKeys::kStages; ++s)
        for (int p = 1; p <= SaveKeys::kScorePlaces; ++p)
            mirror(SaveKeys::stageScore(s, p), UserDataKeys::stageScore(s, p));
    for (int s = 1; s <= SaveKeys::kStages; ++s) mirror(SaveKeys::stagePlayCount(s), UserDataKeys::playCount(s));
    for (int s = 1; s <= SaveKeys::kStages; ++s) mirror(SaveKeys::stageClearCount(s), UserDataKeys::clearCount(s));
    // This pair must stay last, since startupBonus() reads the final entry.
    mirror(SaveKeys::getStartupItem, UserDataKeys::startupBonus);
}

std::int32_t UserDataPull::startupBonus() const { return values_.back().second; }

void UserDataPull::apply(const SaveData& save) const {
    if (!ok()) return;
    for (const auto& [key, value] : values_) save.store().setInt(key, value);
}

}  // namespace game
