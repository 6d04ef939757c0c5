#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ui/Rect.hpp"

namespace engine {

// Something drawn on an interface element (picture, text, or an invisible touch area). It fills
// the element's rectangle; as a raycast target it takes touches there and hides what is beneath.
class Graphic : public Component {
public:
    Color color{};
    bool raycastTarget = true;

    Rect screenRect() const;
    // The colour to draw with: colour × the tint of the control using it × the canvas groups'
    // opacity.
    Color drawColor() const;
    // A control's state colour (pressed, disabled), applied on top of the colour.
    void setTint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }

private:
    Color tint_{};
};

}  // namespace engine
