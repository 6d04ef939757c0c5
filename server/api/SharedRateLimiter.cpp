#include "server/api/SharedRateLimiter.hpp"

namespace server {

SharedRateLimiter::SharedRateLimiter(RateBuckets& buckets, std::string name, double burst, double perSecond)
    : buckets_(buckets), name_(std::move(name)), burst_(burst), perSecond_(perSecond) {}

bool SharedRateLimiter::allow(const std::string& key) { return buckets_.take(name_ + ":" + key, burst_, perSecond_); }

}  // namespace server
