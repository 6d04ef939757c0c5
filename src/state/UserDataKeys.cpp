/*
 * Builds the account's numbered key names and lays out the zeroed data a new account starts with.
 * The batches take their keys from the same functions and constants, so a changed spelling reaches
 * both.
 */
#include "state/UserDataKeys.hpp"

#include "state/SaveKeys.hpp"

namespace game {

std::string UserDataKeys::item(int item) { return "装備アイテム_0" + std::to_string(item); }
std::string UserDataKeys::costume(int costume) { return "着せ替え衣装_0" + std::to_string(costume); }
std::string UserDataKeys::stageScore(int stage, int place) {
    return "ステージスコア_0" + std::to_string(stage) + "_0" + std::to_string(place);
}
std::string UserDataKeys::playCount(int stage) { return "ステージのプレイ回数_0" + std::to_string(stage); }
std::string UserDataKeys::clearCount(int stage) { return "ステージのクリア回数_0" + std::to_string(stage); }

std::vector<std::map<std::string, std::string>> UserDataKeys::registrationBatches(const std::string& name) {
    constexpr int stages = SaveKeys::kStages;
    std::vector<std::map<std::string, std::string>> batches(8);
    auto zero = [](std::map<std::string, std::string>& batch, const std::string& key) { batch[key] = "0"; };

    batches[0][userName] = name;
    for (const char* key : {possessionPt, shortMoviePlayback, startupBonus}) zero(batches[0], key);
    for (int n = 1; n <= SaveKeys::kItems; ++n) zero(batches[0], item(n));

    // Item 0 goes here because the name, three single keys and items 1 to 6 already make ten in
    // the first batch.
    zero(batches[1], item(0));
    for (int n = 1; n <= kCostumes; ++n) zero(batches[1], costume(n));

    for (int s = 1; s <= stages; ++s) zero(batches[2], stageScore(s, 1));
    for (const char* key : {accountBlocked, clearProgress}) zero(batches[2], key);
    // With six stages this batch holds six scores and two single keys, which leaves room for two
    // play counts. The other four share the next batch with the six clear counts, ten again.
    zero(batches[2], playCount(1));
    zero(batches[2], playCount(2));

    for (int s = 3; s <= stages; ++s) zero(batches[3], playCount(s));
    for (int s = 1; s <= stages; ++s) zero(batches[3], clearCount(s));

    // Places 2, 3 and 4 fill batches 4, 5 and 6, one place to a batch.
    for (int place = 2; place <= 4; ++place)
        for (int s = 1; s <= stages; ++s) zero(batches[static_cast<std::size_t>(place + 2)], stageScore(s, place));

    for (int s = 1; s <= stages; ++s) zero(batches[7], stageScore(s, 5));
    zero(batches[7], totalPt);
    zero(batches[7], presentPt);
    return batches;
}

}  // namespace game
