/*
 * Turns a stage's settings and a sortie's figures into bonuses, score, points and time text,
 * keeping no state of its own. Products are worked out in floating point and pass through
 * truncatedAmount, while the final sum has its own upper clamp.
 */
#include "services/ResultTally.hpp"

#include <cmath>
#include <limits>

#include "state/NumberText.hpp"
#include "state/Stage.hpp"

namespace game {
namespace {

// A double holds 2147483647 exactly, whereas a float would round it up to 2147483648.
constexpr double kMax = std::numeric_limits<std::int32_t>::max();

std::int32_t truncatedAmount(double amount) {
    if (!(amount > 0)) return 0;  // also NaN
    // Clamped before the cast, because converting an out-of-range floating value to an integer is
    // undefined.
    return amount >= kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(amount);
}

}  // namespace

std::int32_t ResultTally::perfectBonus(const Stage& stage, std::int32_t totalDefeats) {
    return totalDefeats == stage.TotalEnemyCount() ? stage.PerfectBonus() : 0;
}

std::int32_t ResultTally::noDamageBonus(const Stage& stage, std::int32_t hitsTaken) {
    return hitsTaken == 0 ? stage.NoDamageBonus() : 0;
}

std::int32_t ResultTally::timeBonus(const Stage& stage, float playSeconds) {
    // The first test keeps zero out of the division below. With an enable time of 120 s and a
    // score of 1000, a 60 s sortie earns 120 / 60 × 1000 = 2000.
    if (!(playSeconds > 0) || playSeconds >= stage.TimeBonusEnableTime()) return 0;
    // Float arithmetic, as the designers' table was worked out with it.
    const float bonus = stage.TimeBonusEnableTime() / playSeconds * stage.TimeBonusAddScore();
    return truncatedAmount(bonus);
}

std::int32_t ResultTally::finalScore(std::int32_t battleScore, std::int32_t perfect, std::int32_t noDamage,
                                     std::int32_t time) {
    // Added as doubles, since four 32-bit amounts can overflow a 32-bit sum.
    const double sum = static_cast<double>(battleScore) + perfect + noDamage + time;
    return sum >= kMax ? std::numeric_limits<std::int32_t>::max() : static_cast<std::int32_t>(sum);
}

std::int32_t ResultTally::points(const Stage& stage, std::int32_t totalDefeats) {
    return truncatedAmount(stage.AddDefeatScoreToPiyotama() * static_cast<float>(totalDefeats));
}

std::optional<std::string> ResultTally::playTimeText(float playSeconds) {
    // For 75.5 s, whole is 75, giving 1 minute and 15 seconds, and 7550 mod 100 gives 50
    // hundredths.
    const auto whole = static_cast<std::int64_t>(playSeconds);
    const std::int64_t minutes = whole / 60;
    if (minutes >= 100) return std::nullopt;
    const auto hundredths = static_cast<std::int64_t>(std::fmod(playSeconds * 100.0f, 100.0f));
    return NumberText::zeroPadded(minutes, 2) + "\"" + NumberText::zeroPadded(whole % 60, 2) + "\"" +
           NumberText::zeroPadded(hundredths, 2);
}

}  // namespace game
