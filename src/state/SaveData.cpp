/*
 * Applies the save-data updates that take more than one key access: the ranked score list, stage
 * progress and the daily ad allowance. Each reads the store through SaveInt and writes only when
 * something changes.
 */
#include "state/SaveData.hpp"

#include "platform/engine/World.hpp"

namespace game {

SaveData SaveData::of(const engine::World& world) { return SaveData(world.require<engine::KeyValueStore>()); }

std::array<std::int32_t, SaveKeys::kScorePlaces> SaveData::bestScores(int stage) const {
    std::array<std::int32_t, SaveKeys::kScorePlaces> scores{};
    for (int place = 1; place <= SaveKeys::kScorePlaces; ++place) scores[place - 1] = stageScore(stage, place).get();
    return scores;
}

int SaveData::insertBestScore(int stage, std::int32_t score) const {
    // The shift below reads this snapshot, so its own writes cannot disturb it. With 90, 70, 50,
    // 30, 10 and a new 60, place 5 takes 30, place 4 takes 50 and place 3 takes 60.
    const auto scores = bestScores(stage);
    for (int place = 1; place <= SaveKeys::kScorePlaces; ++place) {
        if (scores[place - 1] >= score) continue;
        // Each place below takes the score above it; places that keep their value are not rewritten.
        for (int below = SaveKeys::kScorePlaces; below > place; --below)
            if (scores[below - 1] != scores[below - 2]) stageScore(stage, below).set(scores[below - 2]);
        stageScore(stage, place).set(score);
        return place;
    }
    return 0;
}

void SaveData::raiseClearProgress(int stageIndex) const {
    SaveInt progress = clearProgress();
    if (progress.get() <= stageIndex) progress.set(stageIndex + 1);
}

bool SaveData::refreshDailyAds(const LocalCalendar& calendar) const {
    const std::int32_t today = calendar.today();
    SaveInt lastReset = lastLoginDate();
    // Any different date counts, an earlier one too.
    if (lastReset.get() == today) return false;
    adViewsLeft().set(kDailyAdViews);
    lastReset.set(today);
    return true;
}

}  // namespace game
