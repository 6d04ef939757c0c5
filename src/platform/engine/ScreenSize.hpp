#pragma once

namespace engine {

// The drawing surface's size in pixels: the window's once it has drawn a frame, the reference
// screen's in a headless run.
struct ScreenSize {
    int width = 1920;
    int height = 1080;

    // Height over width, as a camera fitted to the screen's shape reads it.
    float aspect() const { return width > 0 ? static_cast<float>(height) / static_cast<float>(width) : 0.0f; }
};

}  // namespace engine
