#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/services/Analytics.hpp"

namespace services {

// Keeps every event with the frame it was sent in, for tests and scenario dumps.
class MemoryAnalytics : public Analytics {
public:
    using FrameSource = std::function<std::int64_t()>;
    struct Event {
        std::int64_t frame;
        std::string event;
        nlohmann::json params;
    };

    // Without a frame source every event is stamped frame 0.
    explicit MemoryAnalytics(FrameSource frameSource = {});

    const std::vector<Event>& events() const { return events_; }
    // [{"frame", "event", "params"}, ...] in the order sent.
    nlohmann::json dump() const;
    void clear() { events_.clear(); }

protected:
    void record(const std::string& event, const nlohmann::json& params) override;

private:
    FrameSource frameSource_;
    std::vector<Event> events_;
};

}  // namespace services
