#pragma once
#include <cstdint>
#include <string>

namespace game {

// How the screens write counts and points: counts of 1000 or more read "999+", otherwise "×" and
// at least three digits; points above 9 999 999 read "9999999+".
class PointsText {
public:
    static std::string count(std::int32_t held);
    static std::string points(std::int64_t points);
};

}  // namespace game
