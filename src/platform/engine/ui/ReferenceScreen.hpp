#pragma once
#include "platform/engine/ui/Rect.hpp"

namespace engine {

// The screen every layout and touch position is measured on; the window scales it to fit.
struct ReferenceScreen {
    static constexpr float kWidth = 1920;
    static constexpr float kHeight = 1080;
    static constexpr Rect rect() { return {{0, 0}, {kWidth, kHeight}}; }
};

}  // namespace engine
