#pragma once
#include "platform/services/SecretSource.hpp"

namespace services {

// Bytes from getrandom(2), never from a seeded generator.
class OsSecretSource : public SecretSource {
public:
    std::vector<std::uint8_t> bytes(std::size_t count) override;
};

}  // namespace services
