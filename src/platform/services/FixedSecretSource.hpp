#pragma once
#include <deque>

#include "platform/services/SecretSource.hpp"

namespace services {

// Hands out given bytes in order, for tests and scenarios that must know the ids they make;
// throws once they run out.
class FixedSecretSource : public SecretSource {
public:
    explicit FixedSecretSource(std::vector<std::uint8_t> bytes) : left_(bytes.begin(), bytes.end()) {}
    void add(const std::vector<std::uint8_t>& bytes) { left_.insert(left_.end(), bytes.begin(), bytes.end()); }
    std::vector<std::uint8_t> bytes(std::size_t count) override;

private:
    std::deque<std::uint8_t> left_;
};

}  // namespace services
