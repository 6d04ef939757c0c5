/*
 * The constructor keeps the first device that passes every rumble step and closes the others;
 * vibrate falls back to the log when there is no device or playing fails.
 */
#include "platform/sdl/SdlVibration.hpp"

#include <SDL.h>

#include "platform/engine/Log.hpp"

namespace engine {

SdlVibration::SdlVibration() {
    subsystem_ = SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0;
    if (!subsystem_) return;
    for (int i = 0; i < SDL_NumHaptics() && !haptic_; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleSupported(h) == SDL_TRUE && SDL_HapticRumbleInit(h) == 0) haptic_ = h;
        else if (h) SDL_HapticClose(h);
    }
}

SdlVibration::~SdlVibration() {
    // The device is closed before the subsystem it was opened from is shut down.
    if (haptic_) SDL_HapticClose(haptic_);
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlVibration::vibrate(std::chrono::milliseconds duration) {
    if (haptic_ && SDL_HapticRumblePlay(haptic_, 0.75f, static_cast<Uint32>(duration.count())) == 0) return;
    Log::info("[Vibration] " + std::to_string(duration.count()) + " ms");
}

}  // namespace engine
