#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace server {

// Open connections in total and per client address, so that one address cannot hold every
// descriptor the process has. Safe from many threads.
class ConnectionLimits {
public:
    ConnectionLimits(std::size_t total, std::size_t perAddress);

    // Counts a new connection in; false, and nothing counted, when a cap is reached. Uncapped
    // addresses (trusted proxies) count towards the total only.
    bool open(const std::string& address, bool uncapped);
    void close(const std::string& address, bool uncapped);
    std::size_t openCount() const;

private:
    const std::size_t total_;
    const std::size_t perAddress_;
    mutable std::mutex mutex_;
    std::size_t open_ = 0;
    std::unordered_map<std::string, std::size_t> byAddress_;
};

}  // namespace server
