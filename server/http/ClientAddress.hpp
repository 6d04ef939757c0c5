#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace server {

// Who sent a request. A peer in the list of trusted proxies speaks for the client in
// X-Forwarded-For; anyone else could write any address there, so it is ignored for them.
class ClientAddress {
public:
    explicit ClientAddress(std::vector<std::string> trustedProxies);

    bool isTrusted(const std::string& address) const;
    // The address the limits are counted by: the nearest hop of X-Forwarded-For that is not a
    // trusted proxy, when the peer is one; the peer itself otherwise.
    std::string of(const std::string& peer, std::string_view forwardedFor) const;

private:
    std::vector<std::string> trusted_;
};

}  // namespace server
