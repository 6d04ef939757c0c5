/*
 * Collects events in the order sent, stamped with the frame the source reports at that moment.
 * dump() builds a new JSON array, so changing it leaves the stored events alone.
 */
#include "platform/services/MemoryAnalytics.hpp"

namespace services {

MemoryAnalytics::MemoryAnalytics(FrameSource frameSource) : frameSource_(std::move(frameSource)) {}

nlohmann::json MemoryAnalytics::dump() const {
    nlohmann::json out = nlohmann::json::array();
    for (const Event& e : events_) out.push_back({{"frame", e.frame}, {"event", e.event}, {"params", e.params}});
    return out;
}

void MemoryAnalytics::record(const std::string& event, const nlohmann::json& params) {
    events_.push_back({frameSource_ ? frameSource_() : 0, event, params});
}

}  // namespace services
