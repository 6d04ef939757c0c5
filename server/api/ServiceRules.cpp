/*
 * Answers which keys and values a player may write, by exact text match against the configured
 * operator keys; playerMaySet builds on isOperatorKey, so a key added to moreOperatorKeys is
 * covered by both.
 */
#include "server/api/ServiceRules.hpp"

namespace server {

std::set<std::string> ServiceRules::stageBoards() {
    std::set<std::string> boards;
    for (int stage = 1; stage <= 6; ++stage) boards.insert("AllUserRanking_Stage" + std::to_string(stage));
    return boards;
}

bool ServiceRules::isOperatorKey(const std::string& key) const {
    return key == blockKey || key == presentKey || moreOperatorKeys.contains(key);
}

bool ServiceRules::playerMaySet(const std::string& key, const std::string& value) const {
    return !isOperatorKey(key) || (key == presentKey && value == "0");
}

}  // namespace server
