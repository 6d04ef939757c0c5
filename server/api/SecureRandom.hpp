#pragma once
#include <cstddef>
#include <string>

namespace server {

// Secrets from the operating system's CSPRNG (getrandom), never from a seeded generator.
class SecureRandom {
public:
    // byteCount random bytes written as lower-case hex; throws std::runtime_error when the system
    // cannot supply them.
    static std::string hex(std::size_t byteCount);
};

}  // namespace server
