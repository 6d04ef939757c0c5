#pragma once
#include <string>
#include <string_view>

namespace server {

// HMAC-SHA-256 under a server secret, from libcrypto. Custom ids are short enough to be found by
// trying them all against a plain digest; under a key kept outside the database a copied
// database gives them away no longer.
class KeyedHash {
public:
    explicit KeyedHash(std::string key);
    // Lower-case hex of the 32-byte tag.
    std::string hex(std::string_view data) const;

private:
    std::string key_;
};

}  // namespace server
