#pragma once
#include <chrono>

namespace services {

// The device's vibrator. Where the device cannot vibrate, a call does nothing.
class Vibration {
public:
    // The tick when a charge shot becomes ready.
    static constexpr std::chrono::milliseconds kShortPulse{3};
    // The device's usual single buzz (boss defeat, screen clear).
    static constexpr std::chrono::milliseconds kStandard{400};

    virtual ~Vibration() = default;
    virtual void vibrate(std::chrono::milliseconds duration) = 0;
};

}  // namespace services
