#pragma once
#include <array>
#include <cstdint>

#include "platform/engine/KeyValueStore.hpp"
#include "state/LocalCalendar.hpp"
#include "state/SaveInt.hpp"
#include "state/SaveKeys.hpp"
#include "state/SaveString.hpp"

namespace engine {
class World;
}

namespace game {

// Typed access to the device save data: one accessor per key or key family, each handing out
// the key to read, write or add to, plus the updates that several screens share. A light view
// over the store; make one where it is needed:
//     SaveData::of(world()).possessionPoints().add(points);
class SaveData {
public:
    static constexpr std::int32_t kDailyAdViews = 3;

    explicit SaveData(engine::KeyValueStore& store) : store_(store) {}
    // The store the platform gave the world.
    static SaveData of(const engine::World& world);

    engine::KeyValueStore& store() const { return store_; }

    SaveInt possessionPoints() const { return integer(SaveKeys::possessionPt); }
    SaveInt itemCount(int item) const { return integer(SaveKeys::equipment(item)); }
    SaveInt dressupOwned(int costume) const { return integer(SaveKeys::dressup(costume)); }
    SaveInt activeDressup() const { return integer(SaveKeys::activeDressup); }
    SaveInt clearProgress() const { return integer(SaveKeys::stageClearProgress); }
    SaveInt clearCount(int stage) const { return integer(SaveKeys::stageClearCount(stage)); }
    SaveInt playCount(int stage) const { return integer(SaveKeys::stagePlayCount(stage)); }
    SaveInt stageScore(int stage, int place) const { return integer(SaveKeys::stageScore(stage, place)); }
    SaveInt defeatCount(int enemyNumber) const { return integer(SaveKeys::defeat(enemyNumber)); }
    SaveInt shortMoviePlayback() const { return integer(SaveKeys::shortMoviePlayback); }
    SaveInt bgmLevel() const { return integer(SaveKeys::audioLevelBgm); }
    SaveInt seLevel() const { return integer(SaveKeys::audioLevelSe); }
    SaveInt newGame() const { return integer(SaveKeys::newGame); }
    SaveInt tutorialEnd() const { return integer(SaveKeys::tutorialEnd); }
    SaveInt startupItemGranted() const { return integer(SaveKeys::getStartupItem); }
    SaveInt adViewsLeft() const { return integer(SaveKeys::adsActiveCount); }
    SaveInt lastLoginDate() const { return integer(SaveKeys::lastLoginDate); }
    SaveInt debugMaxShootGage() const { return integer(SaveKeys::debugMaxShootGage); }
    SaveInt adRewardPoints() const { return integer(SaveKeys::possessionPtKey); }
    SaveInt gameScoreReset() const { return integer(SaveKeys::gameScoreResetKey); }
    SaveString userId() const { return text(SaveKeys::userId); }
    SaveString userName() const { return text(SaveKeys::userName); }

    // The five best scores of stage 1…6, best first (0 where there are fewer results).
    std::array<std::int32_t, SaveKeys::kScorePlaces> bestScores(int stage) const;
    // Puts a cleared result among the five best of the stage: it takes the first place whose
    // score is strictly lower (so an equal score goes below it), the places under it move down
    // one and the fifth drops out. Returns the place taken, 1…5, or 0 when it ranks below all
    // five and nothing changed.
    int insertBestScore(int stage, std::int32_t score) const;
    // After clearing the stage with 0-based index i, the next stage opens: the progress becomes
    // i + 1 unless it is already higher. It never goes down.
    void raiseClearProgress(int stageIndex) const;
    // The shop's daily ad views: on a local date other than the one of the last reset, the views
    // go back to three and the date is remembered. Returns whether it reset.
    bool refreshDailyAds(const LocalCalendar& calendar) const;

private:
    SaveInt integer(std::string key) const { return SaveInt(store_, std::move(key)); }
    SaveString text(std::string key) const { return SaveString(store_, std::move(key)); }

    engine::KeyValueStore& store_;
};

}  // namespace game
