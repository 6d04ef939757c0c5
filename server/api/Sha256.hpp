#pragma once
#include <string>
#include <string_view>

namespace server {

// SHA-256 (FIPS 180-4). Session tokens and custom ids are kept and logged only as this digest.
class Sha256 {
public:
    // Lower-case hex of the 32-byte digest.
    static std::string hex(std::string_view data);
};

}  // namespace server
