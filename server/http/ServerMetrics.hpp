#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace server {

// What the server has done since it started, in the Prometheus text format: requests by route
// and status, a latency histogram, refusals made before a request reached the router, open
// connections. Safe from many threads: each thread counts apart, so that requests answered on
// different threads never wait for one another, and render() adds the counts up.
class ServerMetrics {
public:
    static constexpr std::array<double, 11> kBuckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                        0.1,   0.25,   0.5,   1.0,  2.5};

    ServerMetrics();

    void countRequest(const std::string& route, int status, double seconds);
    // reason: header_timeout, body_timeout, header_too_large, body_too_large, bad_request,
    // connection_cap, accept_failed
    void countRefusal(const std::string& reason);
    // gauges: name -> value, added as they are (the caller's pool use, open connections).
    std::string render(const std::map<std::string, double>& gauges) const;

private:
    struct Counts {
        std::map<std::pair<std::string, int>, std::uint64_t> requests;
        std::map<std::string, std::uint64_t> refusals;
        std::array<std::uint64_t, kBuckets.size()> bucketCounts{};
        std::uint64_t observed = 0;
        double secondsSum = 0;

        void add(const Counts& other);
    };
    // One thread's counts; its mutex is only ever waited on while render() reads them.
    struct ThreadCounts {
        std::mutex mutex;
        Counts counts;
    };
    // The calling thread's counts, made at its first count. (A thread counts for one server.)
    ThreadCounts& mine();

    const std::uint64_t id_;  // which metrics a thread's remembered counts belong to
    mutable std::mutex threadsMutex_;
    std::vector<std::unique_ptr<ThreadCounts>> threads_;
};

}  // namespace server
