#pragma once
#include <string>

namespace server {

// Token buckets kept in a database that several server processes share, so that they count
// one budget together.
class RateBuckets {
public:
    virtual ~RateBuckets() = default;
    // Takes a token from the bucket (full, with `burst` tokens, when new; refilled at perSecond);
    // false when it has none.
    virtual bool take(const std::string& bucket, double burst, double perSecond) = 0;
};

}  // namespace server
