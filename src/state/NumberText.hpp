#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace game {

// Numbers shown or keyed with a fixed number of digits: at least `digits` digits, padded with
// leading zeros (7 with three digits reads "007"; a longer number keeps all of its digits).
class NumberText {
public:
    static std::string zeroPadded(std::int64_t value, int digits);
    // Typed text read as a whole decimal 32-bit integer ("-12"); nothing for any other text, so
    // a typo in a number field changes nothing.
    static std::optional<std::int32_t> decimal(const std::string& text);
};

}  // namespace game
