#pragma once
#include "platform/services/Analytics.hpp"

namespace services {

// Analytics for builds without a sink: each event becomes a developer log line.
class LoggingAnalytics : public Analytics {
protected:
    void record(const std::string& event, const nlohmann::json& params) override;
};

}  // namespace services
