/*
 * Writes each event as a line of JSON to a file opened in append mode. The constructor makes the
 * parent folder, and record() stamps, serialises, writes and closes within the call. File errors
 * end in the error log, not in an exception.
 */
#include "platform/services/JsonLinesAnalytics.hpp"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "platform/engine/Log.hpp"

namespace services {
namespace {

std::string utcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : path_(std::move(file)) {
    // A bare file name has no parent, so there is no folder to make.
    if (!path_.has_parent_path()) return;
    std::error_code ec;
    std::filesystem::create_directories(path_.parent_path(), ec);
    if (ec) engine::Log::error("[Analytics] cannot create the folder of " + path_.string() + ": " + ec.message());
}

void JsonLinesAnalytics::record(const std::string& event, const nlohmann::json& params) {
    const std::string line =
        compactText(nlohmann::json{{"time", utcNow()}, {"event", event}, {"params", params}}) + "\n";
    // Opened per event: events are few, and a file removed or a folder made meanwhile is picked up.
    bool written = false;
    int error = 0;
    if (std::FILE* file = std::fopen(path_.c_str(), "ab")) {
        written = std::fwrite(line.data(), 1, line.size(), file) == line.size();
        // Saved before fclose, which may overwrite errno.
        if (!written) error = errno;
        // Buffered bytes may leave the process only here, so a full disk can show up at the close.
        // An earlier write error keeps its own code.
        if (std::fclose(file) != 0 && written) {
            written = false;
            error = errno;
        }
    } else {
        error = errno;
    }
    if (!written)
        engine::Log::error("[Analytics] event " + event + " not written to " + path_.string() + ": " +
                           std::strerror(error));
}

}  // namespace services
