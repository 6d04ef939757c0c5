/*
 * Writes each byte as two hex digits, high half first, so 0x0A becomes "0a" and keeps its zero.
 */
#include "server/api/Hex.hpp"

namespace server {

std::string Hex::encode(std::span<const unsigned char> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0xF]);
    }
    return out;
}

}  // namespace server
