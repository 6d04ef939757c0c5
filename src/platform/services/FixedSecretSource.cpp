/*
 * Serves bytes from the front of a queue. A request for more than is left throws before taking
 * anything, so a smaller one can still succeed.
 */
#include "platform/services/FixedSecretSource.hpp"

#include <stdexcept>

namespace services {

std::vector<std::uint8_t> FixedSecretSource::bytes(std::size_t count) {
    if (left_.size() < count) throw std::runtime_error("the fixed secret bytes have run out");
    std::vector<std::uint8_t> out(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(count));
    left_.erase(left_.begin(), left_.begin() + static_cast<std::ptrdiff_t>(count));
    return out;
}

}  // namespace services
