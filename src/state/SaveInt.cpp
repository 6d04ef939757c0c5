#include "state/SaveInt.hpp"

#include <algorithm>
#include <limits>

namespace game {

std::int32_t SaveInt::add(std::int32_t delta) {
    using Limits = std::numeric_limits<std::int32_t>;
    const std::int64_t sum = std::int64_t{get()} + delta;
    const auto value = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, Limits::min(), Limits::max()));
    set(value);
    return value;
}

}  // namespace game
