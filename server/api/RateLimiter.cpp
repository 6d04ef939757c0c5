/*
 * Refills are worked out from elapsed time when a bucket is looked at, so no timer runs, and one
 * mutex is held throughout allow(), including its sweep.
 */
#include "server/api/RateLimiter.hpp"

#include <algorithm>

namespace server {

RateLimiter::RateLimiter(double burst, double perSecond) : burst_(std::max(1.0, burst)), perSecond_(std::max(0.0, perSecond)) {}

double RateLimiter::refilled(const Bucket& bucket, Clock::time_point now) const {
    const double seconds = std::chrono::duration<double>(now - bucket.last).count();
    // With burst 5 and 2 per second, 1 token becomes 4 after 1.5 seconds and stops at 5 after 10.
    return std::min(burst_, bucket.tokens + std::max(0.0, seconds) * perSecond_);
}

bool RateLimiter::allow(const std::string& client, Clock::time_point now) {
    std::lock_guard lock(mutex_);
    if (buckets_.size() >= sweepAt_) forgetIdle(now);
    auto [it, fresh] = buckets_.try_emplace(client, Bucket{burst_, now});
    Bucket& bucket = it->second;
    bucket.tokens = refilled(bucket, now);
    bucket.last = now;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

void RateLimiter::forgetIdle(Clock::time_point now) {
    // A full bucket behaves like a new one, so dropping it changes no answer.
    std::erase_if(buckets_, [&](const auto& entry) { return refilled(entry.second, now) >= burst_; });
    // Sweeping again only after the table has doubled keeps the cost per call constant.
    sweepAt_ = std::max<std::size_t>(1024, buckets_.size() * 2);
}

}  // namespace server
