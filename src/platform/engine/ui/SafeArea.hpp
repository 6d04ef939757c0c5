#pragma once
#include "platform/engine/ui/Rect.hpp"

namespace engine {

// The part of the screen that no notch or rounded corner covers, on the reference screen. A
// platform with such a screen provides one to the world; without one the whole screen is safe.
class SafeArea {
public:
    virtual ~SafeArea() = default;
    virtual Rect safeArea() const = 0;
};

}  // namespace engine
