/*
 * Finds a number's position by searching the fixed list from the front.
 */
#include "state/EnemyNumbers.hpp"

#include <algorithm>

#include "state/NumberText.hpp"

namespace game {

// 101 gives 12, after the twelve ordinary kinds; 13 gives nothing.
std::optional<std::size_t> EnemyNumbers::indexOf(int number) {
    const auto* it = std::find(all.begin(), all.end(), number);
    if (it == all.end()) return std::nullopt;
    return static_cast<std::size_t>(it - all.begin());
}

std::string EnemyNumbers::digits(int number) { return NumberText::zeroPadded(number, 3); }

}  // namespace game
