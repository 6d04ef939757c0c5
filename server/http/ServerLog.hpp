#pragma once
#include <cstddef>
#include <memory>
#include <string>

namespace spdlog {
class logger;
}

namespace server {

struct LogSettings {
    std::string file;  // empty: stderr, for a supervisor to collect
    std::size_t maxFileBytes = 10 * 1024 * 1024;
    std::size_t keptFiles = 3;
    // trace, debug, info, warn, error, critical or off. Answers below 400 are info, refusals
    // warn, failures of the server error: "warn" keeps only what went wrong.
    std::string level = "info";
};

// The server's log through spdlog: to stderr, or to a file rotated by size.
class ServerLog {
public:
    // Throws std::runtime_error for an unknown level or a file that cannot be opened.
    explicit ServerLog(const LogSettings& settings);
    ~ServerLog();

    void request(int status, const std::string& line);
    void info(const std::string& line);
    void warn(const std::string& line);
    void error(const std::string& line);

private:
    std::shared_ptr<spdlog::logger> logger_;
};

}  // namespace server
