#pragma once
#include <vector>

#include "platform/services/Vibration.hpp"

namespace services {

// Vibration where there is no vibrator: logs each buzz and keeps its length for tests.
class LoggingVibration : public Vibration {
public:
    void vibrate(std::chrono::milliseconds duration) override;
    const std::vector<std::chrono::milliseconds>& buzzes() const { return buzzes_; }

private:
    std::vector<std::chrono::milliseconds> buzzes_;
};

}  // namespace services
