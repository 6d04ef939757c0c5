/*
 * Lets an operator find, change and inspect players through Storage directly, without a session.
 * find() turns a choice into the PlayerId that the other per-player calls take, and uses the
 * service's digestsOf() so that a custom id is hashed as it is for a login. givePresent() and
 * setBlocked() each rewrite one user-data value under a key from the service rules, and show()
 * reads those keys back.
 */
#include "server/api/OperatorConsole.hpp"

#include <charconv>
#include <limits>

#include <nlohmann/json.hpp>

#include "server/api/InputRules.hpp"
#include "server/api/ServiceError.hpp"

namespace server {
namespace {

[[noreturn]] void refuse(const std::string& message) { throw ServiceError(ErrorCode::InvalidRequest, message); }

// A stored present that is missing or empty counts as none.
std::int64_t amountOf(const std::string& stored) {
    if (stored.empty()) return 0;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" would pass as 12 without the
    // test that the whole text was read.
    if (error != std::errc() || end != stored.data() + stored.size())
        refuse("the stored present \"" + stored + "\" is not a whole number; set it right before adding to it");
    return value;
}

nlohmann::json summaryJson(const PlayerSummary& summary) {
    // Each inner pair starts with a string, which makes the library build an object instead of an
    // array.
    return {{"player", summary.id}, {"displayName", summary.displayName}, {"createdAt", summary.createdAt}};
}

}  // namespace

OperatorConsole::OperatorConsole(Storage& storage, const GameService& service, ServiceRules rules)
    : storage_(storage), service_(service), rules_(std::move(rules)) {}

PlayerId OperatorConsole::find(const PlayerChoice& choice) {
    const int given = choice.customId.has_value() + choice.displayName.has_value() + choice.number.has_value();
    if (given != 1) refuse("name the player by exactly one of custom id, display name or number");
    std::optional<PlayerId> found;
    if (choice.customId) {
        // A malformed custom id is refused as invalid; an unknown one ends below as
        // AccountNotFound.
        InputRules::checkCustomId(*choice.customId);
        if (const auto login = storage_.findPlayer(service_.digestsOf(*choice.customId), false)) found = login->id;
    } else if (choice.displayName) {
        found = storage_.findPlayerByName(*choice.displayName);
    } else if (storage_.player(*choice.number)) {
        found = *choice.number;
    }
    if (!found) throw ServiceError(ErrorCode::AccountNotFound, "no player matches");
    return *found;
}

std::int64_t OperatorConsole::givePresent(PlayerId player, std::int64_t points) {
    if (points <= 0) refuse("a present is a positive number of points");
    // The total is worked out from the value handed to the callback, not from one read earlier, so
    // a payout or another present in between is not overwritten.
    const std::string total = storage_.updateUserValue(player, rules_.presentKey, [&](const std::string& stored) {
        // With 2147483000 waiting, 647 points fit and 648 are refused. Comparing with the room
        // left avoids a sum that a huge points could overflow.
        const std::int64_t waiting = amountOf(stored);
        // The game reads the present as a 32-bit number.
        if (points > std::numeric_limits<std::int32_t>::max() - waiting)
            refuse("the present would pass 2147483647 points");
        return std::to_string(waiting + points);
    });
    return amountOf(total);
}

void OperatorConsole::setBlocked(PlayerId player, bool blocked) {
    // The old value is ignored, so repeating a call changes nothing. Unblocking stores "0", and
    // show() takes only an exact "1" as blocked.
    storage_.updateUserValue(player, rules_.blockKey, [&](const std::string&) { return blocked ? "1" : "0"; });
}

nlohmann::json OperatorConsole::show(PlayerId player) {
    const auto summary = storage_.player(player);
    if (!summary) throw ServiceError(ErrorCode::AccountNotFound, "no player matches");
    const UserData data = storage_.readUserData(player);
    const auto value = [&](const std::string& key) {
        const auto it = data.find(key);
        return it == data.end() ? std::string() : it->second;
    };
    nlohmann::json out = summaryJson(*summary);
    out["blocked"] = value(rules_.blockKey) == "1";
    out["present"] = value(rules_.presentKey);
    out["data"] = data;
    out["statistics"] = storage_.statistics(player);
    return out;
}

nlohmann::json OperatorConsole::list(PlayerId after, int count) {
    if (count < 1 || count > 1000) refuse("list shows 1 to 1000 players at a time");
    // Made an array up front, so that a page without players is [] and not null.
    nlohmann::json out = nlohmann::json::array();
    for (const auto& summary : storage_.players(after, count)) out.push_back(summaryJson(summary));
    return out;
}

}  // namespace server
