/*
 * Records each requested duration as given, zero included, and returns without waiting for it.
 */
#include "platform/services/LoggingVibration.hpp"

#include <string>

#include "platform/engine/Log.hpp"

namespace services {

void LoggingVibration::vibrate(std::chrono::milliseconds duration) {
    buzzes_.push_back(duration);
    engine::Log::info("[Vibration] " + std::to_string(duration.count()) + " ms");
}

}  // namespace services
