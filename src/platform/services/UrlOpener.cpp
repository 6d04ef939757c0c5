/*
 * Lets a string through to the platform's opener only if it looks like a plain http or https
 * address. open() checks before it calls the virtual openWebAddress(), so an opener reached this
 * way gets just addresses that passed.
 */
#include "platform/services/UrlOpener.hpp"

#include <algorithm>
#include <cctype>

#include "platform/engine/Log.hpp"

namespace services {
namespace {

// prefix is lower case.
bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char p, char t) { return std::tolower(static_cast<unsigned char>(t)) == p; });
}

}  // namespace

bool UrlOpener::isWebAddress(const std::string& address) {
    std::size_t hostStart = 0;
    if (startsWithNoCase(address, "https://")) hostStart = 8;
    else if (startsWithNoCase(address, "http://")) hostStart = 7;
    else return false;
    const bool hasHost = hostStart < address.size() && address[hostStart] != '/';
    // Spaces and control characters have no place in an address and could split it in two.
    const bool clean = std::none_of(address.begin(), address.end(), [](char c) {
        // Without the cast, bytes from 0x80 up could be negative and count as control characters.
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7F;
    });
    return hasHost && clean;
}

bool UrlOpener::open(const std::string& address) {
    if (!isWebAddress(address)) {
        engine::Log::warning("[UrlOpener] not a web address, not opened: " + address);
        return false;
    }
    openWebAddress(address);
    return true;
}

}  // namespace services
