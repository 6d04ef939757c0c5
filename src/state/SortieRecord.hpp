#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

// What one sortie carries across the scene loads: the stage and the items chosen before it, and
// the score, times, lives, hits taken and defeats that it leaves for the result screen. There is
// one per process; the statics of the components that write and read these values
// (StageSelectManager._PlayGameStageNumber, InGameUIManager._PlayGameScore, …) name its fields.
struct SortieRecord {
    static constexpr std::int32_t kStartLives = 3;
    static constexpr std::size_t kDefeatEntries = 310;

    // Stage index of the coming sortie, 0-based.
    std::int32_t stageIndex = 0;
    // Equipment item: 0 none, 1, 2 or 3.
    std::int32_t equipmentItem = 0;
    // Special item: 0 none, 4, 5 or 6.
    std::int32_t specialItem = 0;
    std::int32_t score = 0;
    float playTime = 0;
    // The battle time when the boss fell; kept until the next boss falls.
    float fixedPlayTime = 0;
    std::int32_t lives = kStartLives;
    // While true, sending the application to the background pauses the battle.
    bool pauseInBackground = true;
    // Hits that cost a life in this sortie.
    std::int32_t damageCount = 0;
    // True while a tap may fire a normal shot.
    bool normalShotsAllowed = true;
    // Defeats in this sortie by enemy number: 1…12 ordinary enemies, 101…105 bosses, 201, 301 the
    // DJ enemy.
    std::array<std::int32_t, kDefeatEntries> defeats{};

    static SortieRecord& current();

    // The defeats of an enemy number; 0 outside the array.
    std::int32_t defeatCount(int enemyNumber) const;
    // Adds n to the defeats of an enemy number; a number outside the array is logged and ignored.
    void addDefeats(int enemyNumber, std::int32_t n);

    // Makes the values known to scenarios and dumps under the names of the components' statics,
    // each resetting to its program-start value.
    static void registerStatics();
};

}  // namespace game
