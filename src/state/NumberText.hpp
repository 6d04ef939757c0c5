#pragma once
#include <cstdint>
#include <string>

namespace game {

// Numbers shown or keyed with a fixed number of digits: at least `digits` digits, padded with
// leading zeros (7 with three digits reads "007"; a longer number keeps all of its digits).
class NumberText {
public:
    static std::string zeroPadded(std::int64_t value, int digits);
};

}  // namespace game
