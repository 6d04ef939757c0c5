/*
 * Counts each request and refusal into a block that belongs to the calling thread, and adds the
 * blocks up when the text is rendered. A thread remembers its block in thread-local variables, so
 * it takes the list's mutex just to add one and otherwise locks only the block's own. Blocks stay
 * in the list after their thread ends, which keeps its counts in the totals.
 */
#include "server/http/ServerMetrics.hpp"

#include <atomic>
#include <sstream>

namespace server {

namespace {

// Ids start at 1, so a thread's initial owner of 0 matches no metrics.
std::atomic<std::uint64_t> metricsMade{0};

}  // namespace

ServerMetrics::ServerMetrics() : id_(++metricsMade) {}

ServerMetrics::ThreadCounts& ServerMetrics::mine() {
    // By id rather than address: metrics made later may sit where earlier ones were.
    thread_local std::uint64_t owner = 0;
    thread_local ThreadCounts* counts = nullptr;
    // A thread that comes back from counting for other metrics gets a further block here; the
    // totals stay right, since render() adds up every block.
    if (owner != id_) {
        std::lock_guard lock(threadsMutex_);
        threads_.push_back(std::make_unique<ThreadCounts>());
        // The pointer stays good while the vector grows, because unique_ptr holds the block.
        counts = threads_.back().get();
        owner = id_;
    }
    return *counts;
}

void ServerMetrics::countRequest(const std::string& route, int status, double seconds) {
    ThreadCounts& thread = mine();
    std::lock_guard lock(thread.mutex);
    Counts& counts = thread.counts;
    ++counts.requests[{route, status}];
    // Buckets are cumulative: 0.003 s raises the nine from 0.005 up, and 3 s raises none and shows
    // only in +Inf, which is observed.
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) ++counts.bucketCounts[i];
    ++counts.observed;
    counts.secondsSum += seconds;
}

void ServerMetrics::countRefusal(const std::string& reason) {
    ThreadCounts& thread = mine();
    std::lock_guard lock(thread.mutex);
    ++thread.counts.refusals[reason];
}

void ServerMetrics::Counts::add(const Counts& other) {
    for (const auto& [key, count] : other.requests) requests[key] += count;
    for (const auto& [reason, count] : other.refusals) refusals[reason] += count;
    for (std::size_t i = 0; i < kBuckets.size(); ++i) bucketCounts[i] += other.bucketCounts[i];
    observed += other.observed;
    secondsSum += other.secondsSum;
}

std::string ServerMetrics::render(const std::map<std::string, double>& gauges) const {
    Counts total;
    {
        // The list is locked before a block; mine() lets go of the list before its caller locks a
        // block, so the two cannot deadlock.
        std::lock_guard lock(threadsMutex_);
        for (const auto& thread : threads_) {
            std::lock_guard threadLock(thread->mutex);
            total.add(thread->counts);
        }
    }
    // Bound by position, so the names must follow the order of the fields in Counts.
    const auto& [requests, refusals, bucketCounts, observed, secondsSum] = total;
    std::ostringstream out;
    out << "# HELP pokotama_requests_total Requests answered, by route and status.\n"
           "# TYPE pokotama_requests_total counter\n";
    for (const auto& [key, count] : requests)
        out << "pokotama_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} " << count << '\n';
    out << "# HELP pokotama_request_errors_total Requests answered with a server-side failure (5xx).\n"
           "# TYPE pokotama_request_errors_total counter\n";
    std::uint64_t errors = 0;
    for (const auto& [key, count] : requests)
        if (key.second >= 500) errors += count;
    out << "pokotama_request_errors_total " << errors << '\n';
    out << "# HELP pokotama_request_seconds Time from a whole request to its answer.\n"
           "# TYPE pokotama_request_seconds histogram\n";
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        out << "pokotama_request_seconds_bucket{le=\"" << kBuckets[i] << "\"} " << bucketCounts[i] << '\n';
    out << "pokotama_request_seconds_bucket{le=\"+Inf\"} " << observed << '\n'
        << "pokotama_request_seconds_sum " << secondsSum << '\n'
        << "pokotama_request_seconds_count " << observed << '\n';
    out << "# HELP pokotama_transport_refusals_total Connections and requests refused before routing.\n"
           "# TYPE pokotama_transport_refusals_total counter\n";
    for (const auto& [reason, count] : refusals)
        out << "pokotama_transport_refusals_total{reason=\"" << reason << "\"} " << count << '\n';
    for (const auto& [name, value] : gauges) out << "# TYPE " << name << " gauge\n" << name << ' ' << value << '\n';
    return out.str();
}

}  // namespace server
