/*
 * Fills the buffer from getrandom in a loop, because one call may return fewer bytes than asked
 * for.
 */
#include "platform/services/OsSecretSource.hpp"

#include <cerrno>
#include <stdexcept>
#include <string>
#include <sys/random.h>

namespace services {

std::vector<std::uint8_t> OsSecretSource::bytes(std::size_t count) {
    std::vector<std::uint8_t> out(count);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = getrandom(out.data() + filled, count - filled, 0);
        if (got < 0) {
            // A signal interrupted the call before it delivered bytes; filled is unchanged, so the
            // same request is repeated.
            if (errno == EINTR) continue;
            throw std::runtime_error("getrandom failed: errno " + std::to_string(errno));
        }
        filled += static_cast<std::size_t>(got);
    }
    return out;
}

}  // namespace services
