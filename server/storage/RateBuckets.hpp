#pragma once
#include <string>

#include "server/storage/Completion.hpp"

namespace server {

// Token buckets kept in a database that several server processes share, so that they count
// one budget together.
class RateBuckets {
public:
    virtual ~RateBuckets() = default;
    // Takes a token from the bucket (full, with `burst` tokens, when new; refilled at perSecond)
    // and reports whether there was one. On an event loop that streams the database's reads the
    // answer comes on that loop, without a thread waiting for it.
    virtual void takeAsync(const std::string& bucket, double burst, double perSecond, Completion<bool> done) = 0;
};

}  // namespace server
