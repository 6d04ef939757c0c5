#pragma once
#include <cstddef>
#include <string>

namespace server {

// Secrets from libcrypto's CSPRNG (seeded by the operating system), never from a seeded
// generator.
class SecureRandom {
public:
    // byteCount random bytes; throws std::runtime_error when none can be had.
    static std::string bytes(std::size_t byteCount);
    // byteCount random bytes written as lower-case hex.
    static std::string hex(std::size_t byteCount);
};

}  // namespace server
