#pragma once
#include <string>

namespace server {

// A budget of calls per key (a client address, an account, a session): each call takes one,
// and the budget refills with time.
class RateLimit {
public:
    virtual ~RateLimit() = default;
    // Takes one call from the key's budget; false when it is spent.
    virtual bool allow(const std::string& key) = 0;
};

}  // namespace server
