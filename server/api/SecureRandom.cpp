/*
 * Draws raw bytes from libcrypto, and hex() builds on bytes(), so both fail the same way.
 */
#include "server/api/SecureRandom.hpp"

#include <openssl/rand.h>

#include <stdexcept>

#include "server/api/Hex.hpp"

namespace server {

std::string SecureRandom::bytes(std::size_t byteCount) {
    std::string out(byteCount, '\0');
    // RAND_bytes returns 1 on success; otherwise this throws, so the zero-filled string is never
    // returned.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(byteCount)) != 1)
        throw std::runtime_error("libcrypto could not supply random bytes");
    return out;
}

std::string SecureRandom::hex(std::size_t byteCount) {
    const std::string raw = bytes(byteCount);
    return Hex::encode({reinterpret_cast<const unsigned char*>(raw.data()), raw.size()});
}

}  // namespace server
