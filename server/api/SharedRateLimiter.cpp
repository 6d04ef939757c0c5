/*
 * Limits calls per key by taking from a shared bucket named after limiter and key, so limiters
 * given one name share their budgets.
 */
#include "server/api/SharedRateLimiter.hpp"

namespace server {

SharedRateLimiter::SharedRateLimiter(RateBuckets& buckets, std::string name, double burst, double perSecond)
    : buckets_(buckets), name_(std::move(name)), burst_(burst), perSecond_(perSecond) {}

void SharedRateLimiter::allowAsync(const std::string& key, Completion<bool> done) {
    buckets_.takeAsync(name_ + ":" + key, burst_, perSecond_, std::move(done));
}

}  // namespace server
