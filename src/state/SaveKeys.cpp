/*
 * Builds the numbered save-key names and throws std::out_of_range for a number that does not fit
 * the fixed width. The names identify stored values, so a changed prefix or width would lose touch
 * with data already saved.
 */
#include "state/SaveKeys.hpp"

#include <stdexcept>

#include "state/NumberText.hpp"

namespace game {

namespace {

// Family numbers are single digits behind a "0": anything else would make a key no one reads.
std::string digit(int n, const char* what) {
    // Only the width is checked, not kItems, kStages or kScorePlaces: 9 passes for a stage, while
    // 10 throws.
    if (n < 0 || n > 9) throw std::out_of_range(std::string("save key ") + what + " must be 0…9, got " + std::to_string(n));
    return std::to_string(n);
}

}  // namespace

std::string SaveKeys::equipment(int item) { return "EQUIPMENT_ID_0" + digit(item, "item"); }

std::string SaveKeys::dressup(int costume) { return "DRESSUP_ID_0" + digit(costume, "costume"); }

std::string SaveKeys::stageClearCount(int stage) { return "STAGE_CLEARCOUNT_ID_0" + digit(stage, "stage"); }

std::string SaveKeys::stagePlayCount(int stage) { return "STAGE_PLAYCOUNT_ID_0" + digit(stage, "stage"); }

std::string SaveKeys::stageScore(int stage, int place) {
    return "STAGE_SCORE_ID_0" + digit(stage, "stage") + "_0" + digit(place, "place");
}

std::string SaveKeys::defeat(int enemyNumber) {
    if (enemyNumber < 0 || enemyNumber > 999)
        throw std::out_of_range("enemy number must have three digits, got " + std::to_string(enemyNumber));
    // Padding keeps the width constant: 7 gives "DEFEAT_ENE007".
    return "DEFEAT_ENE" + NumberText::zeroPadded(enemyNumber, 3);
}

}  // namespace game
