/*
 * Counts connections under one mutex, in total and per address. A successful open must be matched
 * by one close with the same address and uncapped flag, or the counts drift.
 */
#include "server/http/ConnectionLimits.hpp"

namespace server {

ConnectionLimits::ConnectionLimits(std::size_t total, std::size_t perAddress) : total_(total), perAddress_(perAddress) {}

bool ConnectionLimits::open(const std::string& address, bool uncapped) {
    std::lock_guard lock(mutex_);
    if (open_ >= total_) return false;
    if (!uncapped) {
        std::size_t& count = byAddress_[address];
        if (count >= perAddress_) return false;
        ++count;
    }
    // Reached after both caps have passed, so a refusal leaves the total as it was.
    ++open_;
    return true;
}

void ConnectionLimits::close(const std::string& address, bool uncapped) {
    std::lock_guard lock(mutex_);
    --open_;
    if (uncapped) return;
    const auto it = byAddress_.find(address);
    // Dropping an address at zero keeps the map from growing with past clients.
    if (it != byAddress_.end() && --it->second == 0) byAddress_.erase(it);
}

std::size_t ConnectionLimits::openCount() const {
    std::lock_guard lock(mutex_);
    return open_;
}

}  // namespace server
