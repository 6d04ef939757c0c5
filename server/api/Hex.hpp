#pragma once
#include <span>
#include <string>

namespace server {

// Bytes written as lower-case hex, the form digests and tokens take in the database.
class Hex {
public:
    static std::string encode(std::span<const unsigned char> bytes);
};

}  // namespace server
