#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

namespace server {

// The rules of one deployment that are settings rather than code: which boards exist, what a
// score may be, how many sessions a player keeps, which user-data keys belong to the operator.
// The defaults are the game's own.
struct ServiceRules {
    static std::set<std::string> stageBoards();

    std::set<std::string> statistics = stageBoards();
    std::int32_t minStatisticValue = 0;
    std::int32_t maxStatisticValue = 999'999'999;
    std::size_t maxSessionsPerPlayer = 20;
    int maxLeaderboardStart = 10'000;
    // User-data keys only an operator changes: the block flag ("1" blocks), the points present
    // and any others a deployment names. A player's write may carry one only with the value it
    // holds already (a missing key holds "0"), as the game's registration writes them as "0";
    // the present may also be set back to "0", which is how the game takes it.
    std::string blockKey = "アカウントの無効化";
    std::string presentKey = "ptの付与";
    std::set<std::string> moreOperatorKeys;

    bool isOperatorKey(const std::string& key) const;
    // Whether a player's write may set this operator key to this value whatever it holds now.
    bool playerMaySet(const std::string& key, const std::string& value) const;
};

}  // namespace server
