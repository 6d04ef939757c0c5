#pragma once
#include <string>
#include <string_view>

namespace server {

// SHA-256 from libcrypto. Session tokens are kept only as this digest: they are long random
// secrets, so a plain digest cannot be reversed.
class Sha256 {
public:
    // Lower-case hex of the 32-byte digest.
    static std::string hex(std::string_view data);
};

}  // namespace server
