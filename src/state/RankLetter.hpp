#pragma once
#include <cstdint>
#include <string>

namespace game {

// The rank of a score against three lower limits, tested from the top: at or above the S limit
// is 'S', else at or above A is 'A', else at or above B is 'B', else 'C'.
class RankLetter {
public:
    static char of(std::int32_t score, std::int32_t rankS, std::int32_t rankA, std::int32_t rankB);
    // The letter as the result and stage select show it: S yellow, A red, B blue, C green.
    static std::string richText(char letter);
};

}  // namespace game
