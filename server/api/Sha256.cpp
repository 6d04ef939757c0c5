#include "server/api/Sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

#include "server/api/Hex.hpp"

namespace server {

std::string Sha256::hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed in libcrypto");
    return Hex::encode({digest, length});
}

}  // namespace server
