#pragma once
#include <string>

#include "server/storage/Completion.hpp"

namespace server {

// A budget of calls per key (a client address, an account): each call takes one, and the
// budget refills with time. The budget may be kept in a shared database, so the answer may come
// later, from another thread.
class RateLimit {
public:
    virtual ~RateLimit() = default;
    // Takes one call from the key's budget and reports whether there was one.
    virtual void allowAsync(const std::string& key, Completion<bool> done) = 0;
};

}  // namespace server
