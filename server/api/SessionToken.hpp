#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace server {

// A session token and the key its session is kept under. A token is 16 hex digits of the moment
// it was issued (microseconds, never the same twice in one process) followed by 32 random bytes
// in hex. Its session is kept under those 16 digits and the token's SHA-256: new sessions land at
// the end of the sessions index instead of on a random page of it, which on a busy server saved a
// page write per login. Tokens of earlier servers (64 hex digits, all random) are still kept under
// their SHA-256 alone until their sessions expire.
class SessionToken {
public:
    struct Issued {
        std::string token;
        std::string key;
    };
    static Issued issue();
    // The key the token's session is kept under; nothing when the text cannot be a token.
    static std::optional<std::string> keyOf(std::string_view token);
};

}  // namespace server
