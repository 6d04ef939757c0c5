/*
 * Turns held counts and point totals into short display text, capping large values with a plus
 * sign.
 */
#include "state/PointsText.hpp"

#include "state/NumberText.hpp"

namespace game {

std::string PointsText::count(std::int32_t held) { return held >= 1000 ? "999+" : "×" + NumberText::zeroPadded(held, 3); }

std::string PointsText::points(std::int64_t points) { return points > 9'999'999 ? "9999999+" : std::to_string(points); }

}  // namespace game
