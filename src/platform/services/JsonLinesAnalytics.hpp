#pragma once
#include <filesystem>

#include "platform/services/Analytics.hpp"

namespace services {

// Appends one JSON line per event to a file: {"event", "params", "time"} with the time in UTC.
// Each event is written and flushed on its own; a failed write is logged and the event dropped.
class JsonLinesAnalytics : public Analytics {
public:
    explicit JsonLinesAnalytics(std::filesystem::path file);
    const std::filesystem::path& path() const { return path_; }

protected:
    void record(const std::string& event, const nlohmann::json& params) override;

private:
    std::filesystem::path path_;
};

}  // namespace services
