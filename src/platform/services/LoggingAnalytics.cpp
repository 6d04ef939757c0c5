/*
 * Logs each event at info level as its name followed by the parameters as JSON.
 */
#include "platform/services/LoggingAnalytics.hpp"

#include "platform/engine/Log.hpp"

namespace services {

void LoggingAnalytics::record(const std::string& event, const nlohmann::json& params) {
    engine::Log::info("[Analytics] " + event + " " + compactText(params));
}

}  // namespace services
