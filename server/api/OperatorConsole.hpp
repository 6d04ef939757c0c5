#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "server/api/GameService.hpp"
#include "server/api/ServiceRules.hpp"
#include "server/storage/Storage.hpp"

namespace server {

// Which player an operator means: by the custom id the player reads off the game, by display
// name, or by the number `list` shows. Exactly one is set.
struct PlayerChoice {
    std::optional<std::string> customId;
    std::optional<std::string> displayName;
    std::optional<PlayerId> number;
};

// The operator's controls over players, on the same storage a running server uses: the points
// present, the block flag, and a look at what a player has. Each change is one transaction, so a
// player's write at the same moment either comes before it or after it. Refusals throw
// ServiceError.
class OperatorConsole {
public:
    OperatorConsole(Storage& storage, const GameService& service, ServiceRules rules);

    PlayerId find(const PlayerChoice& choice);
    // Adds points to the present the game pays out at the player's next title start; the
    // present now waiting.
    std::int64_t givePresent(PlayerId player, std::int64_t points);
    void setBlocked(PlayerId player, bool blocked);
    // {"player", "displayName", "createdAt", "blocked", "present" (as stored), "data", "statistics"}
    nlohmann::json show(PlayerId player);
    // [{"player", "displayName", "createdAt"}] in the order they joined, after `after`.
    nlohmann::json list(PlayerId after, int count);

private:
    Storage& storage_;
    const GameService& service_;
    ServiceRules rules_;
};

}  // namespace server
