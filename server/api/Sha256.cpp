#include "server/api/Sha256.hpp"

#include <openssl/evp.h>

#include <stdexcept>

#include "server/api/Hex.hpp"

namespace server {

std::string Sha256::hex(std::string_view data) {
    // Fetched once: looking the algorithm up for every digest takes libcrypto's locks.
    static EVP_MD* const kSha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
    if (!kSha256) throw std::runtime_error("SHA-256 is missing from libcrypto");
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &length, kSha256, nullptr) != 1)
        throw std::runtime_error("SHA-256 failed in libcrypto");
    return Hex::encode({digest, length});
}

}  // namespace server
