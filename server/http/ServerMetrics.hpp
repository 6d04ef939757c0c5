#pragma once
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>

namespace server {

// What the server has done since it started, in the Prometheus text format: requests by route
// and status, a latency histogram, refusals made before a request reached the router, open
// connections. Safe from many threads.
class ServerMetrics {
public:
    static constexpr std::array<double, 11> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                        0.1,   0.25,   0.5,   1.0,  2.5};

    void countRequest(const std::string& route, int status, double seconds);
    // reason: header_timeout, body_timeout, header_too_large, body_too_large, bad_request,
    // connection_cap, accept_failed
    void countRefusal(const std::string& reason);
    // gauges: name -> value, added as they are (the caller's pool use, open connections).
    std::string render(const std::map<std::string, double>& gauges) const;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::map<std::string, std::uint64_t> refusals_;
    std::array<std::uint64_t, kBuckets.size()> bucketCounts_{};
    std::uint64_t observed_ = 0;
    double secondsSum_ = 0;
};

}  // namespace server
