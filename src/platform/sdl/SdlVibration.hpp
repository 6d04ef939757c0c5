#pragma once
#include "platform/services/Vibration.hpp"

struct _SDL_Haptic;

namespace engine {

// Vibrates through the first rumble-capable haptic device SDL finds (a pad, a phone's motor);
// where there is none, each pulse is a log line.
class SdlVibration : public services::Vibration {
public:
    SdlVibration();
    ~SdlVibration() override;
    SdlVibration(const SdlVibration&) = delete;
    SdlVibration& operator=(const SdlVibration&) = delete;

    void vibrate(std::chrono::milliseconds duration) override;

private:
    _SDL_Haptic* haptic_ = nullptr;
    bool subsystem_ = false;
};

}  // namespace engine
