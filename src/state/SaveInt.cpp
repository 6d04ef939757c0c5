/*
 * Adds to a stored integer without wrapping.
 */
#include "state/SaveInt.hpp"

#include <algorithm>
#include <limits>

namespace game {

std::int32_t SaveInt::clampedSum(std::int32_t value, std::int32_t delta) {
    using Limits = std::numeric_limits<std::int32_t>;
    // Widened before adding, since 2147483647 + 1 overflows 32 bits; here the sum is clamped back
    // to 2147483647.
    const std::int64_t sum = std::int64_t{value} + delta;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
}

std::int32_t SaveInt::add(std::int32_t delta) {
    const std::int32_t value = clampedSum(get(), delta);
    set(value);
    return value;
}

}  // namespace game
