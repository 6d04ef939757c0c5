#pragma once
#include <cstdint>
#include <vector>

namespace services {

// Random bytes for secrets (account ids). The real one asks the operating system's CSPRNG; a
// world without one must not make secrets.
class SecretSource {
public:
    virtual ~SecretSource() = default;
    // Throws std::runtime_error when no bytes can be had.
    virtual std::vector<std::uint8_t> bytes(std::size_t count) = 0;
};

}  // namespace services
