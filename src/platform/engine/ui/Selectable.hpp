#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ui/Graphic.hpp"
#include "platform/engine/ui/PointerHandler.hpp"

namespace engine {

// A control the player can use (button, input field, drop-down). It is usable while it is
// interactable, active and enabled and no canvas group above it says otherwise; its target
// graphic (its own, unless set) shows normal, pressed and disabled by tint.
class Selectable : public Component, public PointerHandler {
public:
    bool interactable = true;
    ComponentHandle<Graphic> targetGraphic;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    bool isInteractable() const;
    bool pressed() const { return pressed_; }

    void onPointerDown(const PointerEvent&) override;
    void onPointerUp(const PointerEvent&) override;
    void onDisable() override;
    // Keeps the tint in step with whatever changed the state during the frame.
    void lateUpdate() override { applyTint(); }

protected:
    Graphic* target() const;
    void applyTint();

private:
    bool pressed_ = false;
};

}  // namespace engine
