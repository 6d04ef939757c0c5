#include "server/http/ServerMetrics.hpp"

#include <sstream>

namespace server {

void ServerMetrics::countRequest(const std::string& route, int status, double seconds) {
    std::lock_guard lock(mutex_);
    ++requests_[{route, status}];
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        if (seconds <= kBuckets[i]) ++bucketCounts_[i];
    ++observed_;
    secondsSum_ += seconds;
}

void ServerMetrics::countRefusal(const std::string& reason) {
    std::lock_guard lock(mutex_);
    ++refusals_[reason];
}

std::string ServerMetrics::render(const std::map<std::string, double>& gauges) const {
    std::ostringstream out;
    std::lock_guard lock(mutex_);
    out << "# HELP pokotama_requests_total Requests answered, by route and status.\n"
           "# TYPE pokotama_requests_total counter\n";
    for (const auto& [key, count] : requests_)
        out << "pokotama_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} " << count << '\n';
    out << "# HELP pokotama_request_errors_total Requests answered with a server-side failure (5xx).\n"
           "# TYPE pokotama_request_errors_total counter\n";
    std::uint64_t errors = 0;
    for (const auto& [key, count] : requests_)
        if (key.second >= 500) errors += count;
    out << "pokotama_request_errors_total " << errors << '\n';
    out << "# HELP pokotama_request_seconds Time from a whole request to its answer.\n"
           "# TYPE pokotama_request_seconds histogram\n";
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        out << "pokotama_request_seconds_bucket{le=\"" << kBuckets[i] << "\"} " << bucketCounts_[i] << '\n';
    out << "pokotama_request_seconds_bucket{le=\"+Inf\"} " << observed_ << '\n'
        << "pokotama_request_seconds_sum " << secondsSum_ << '\n'
        << "pokotama_request_seconds_count " << observed_ << '\n';
    out << "# HELP pokotama_transport_refusals_total Connections and requests refused before routing.\n"
           "# TYPE pokotama_transport_refusals_total counter\n";
    for (const auto& [reason, count] : refusals_)
        out << "pokotama_transport_refusals_total{reason=\"" << reason << "\"} " << count << '\n';
    for (const auto& [name, value] : gauges) out << "# TYPE " << name << " gauge\n" << name << ' ' << value << '\n';
    return out.str();
}

}  // namespace server
