#pragma once
#include <string>

#include "server/api/RateLimit.hpp"
#include "server/storage/RateBuckets.hpp"

namespace server {

// A RateLimit counted in the database's buckets, shared by every server process on it. `name`
// keeps the budgets of different limits apart.
class SharedRateLimiter : public RateLimit {
public:
    SharedRateLimiter(RateBuckets& buckets, std::string name, double burst, double perSecond);
    void allowAsync(const std::string& key, Completion<bool> done) override;

private:
    RateBuckets& buckets_;
    std::string name_;
    double burst_;
    double perSecond_;
};

}  // namespace server
