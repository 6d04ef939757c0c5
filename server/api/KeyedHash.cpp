/*
 * Computes HMAC-SHA-256 under a key fixed at construction, so equal data gives equal text for as
 * long as the key stays the same.
 */
#include "server/api/KeyedHash.hpp"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

#include "server/api/Hex.hpp"

namespace server {

KeyedHash::KeyedHash(std::string key) : key_(std::move(key)) {
    if (key_.empty()) throw std::invalid_argument("a keyed hash needs a key");
}

std::string KeyedHash::hex(std::string_view data) const {
    unsigned char tag[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), tag, &length))
        throw std::runtime_error("HMAC-SHA-256 failed in libcrypto");
    // Only the first length bytes of tag were filled: 32, which become 64 digits.
    return Hex::encode({tag, length});
}

}  // namespace server
