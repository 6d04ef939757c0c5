#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// A token bucket per client in this process's memory: up to `burst` calls at once, then
// `perSecond` more each second. Safe from many threads. Clients whose bucket has refilled are
// forgotten, so the table stays as small as the set of clients that are busy right now.
class RateLimiter {
public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(double burst, double perSecond);
    // Takes one call from the client's bucket; false when it is empty.
    bool allow(const std::string& client) { return allow(client, Clock::now()); }
    bool allow(const std::string& client, Clock::time_point now);

private:
    struct Bucket {
        double tokens;
        Clock::time_point last;
    };
    double refilled(const Bucket& bucket, Clock::time_point now) const;
    void forgetIdle(Clock::time_point now);

    const double burst_;
    const double perSecond_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
    std::size_t sweepAt_ = 1024;
};

}  // namespace server
