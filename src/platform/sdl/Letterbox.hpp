#pragma once
#include "platform/engine/Math.hpp"
#include "platform/engine/ui/Rect.hpp"

namespace engine {

// Fits the 1920 × 1080 reference screen into a window of any size, as large as it goes with its
// shape kept; the bars left over stay black. Window pixels have their origin top-left, the
// reference screen bottom-left.
class Letterbox {
public:
    Letterbox() = default;
    Letterbox(int windowWidth, int windowHeight);

    // The reference screen's place in the window, in window pixels.
    float scale() const { return scale_; }
    float offsetX() const { return offsetX_; }
    float offsetY() const { return offsetY_; }

    // Window pixel → reference screen point (outside the screen on a bar).
    Vec2 toReference(float windowX, float windowY) const;
    // Reference screen point → window pixel.
    Vec2 toWindow(Vec2 reference) const;
    // A reference rectangle as a window rectangle: x, y of its top-left corner, width, height.
    struct WindowRect {
        float x, y, w, h;
    };
    WindowRect toWindow(const Rect& reference) const;

private:
    float scale_ = 1, offsetX_ = 0, offsetY_ = 0;
};

}  // namespace engine
