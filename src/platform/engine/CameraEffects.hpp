#pragma once

namespace engine {

// The screen passes a camera's finished picture goes through in the window, set by effect
// components; a headless run only keeps them.
struct CameraEffects {
    // How far the rippling displacement moves the picture, as a share of the screen.
    float displacement = 0;
    // The picture downsized (halved downResolution times) and blurred iterations times.
    struct Blur {
        bool on = false;
        int iterations = 0;
        int downResolution = 0;
        constexpr bool operator==(const Blur&) const = default;
    } blur;
};

}  // namespace engine
