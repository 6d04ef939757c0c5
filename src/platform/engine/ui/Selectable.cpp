/*
 * Keeps a control's tint in line with its state. Pointer events set pressed_ and retint at once,
 * and lateUpdate retints to catch changes made elsewhere.
 */
#include "platform/engine/ui/Selectable.hpp"

#include "platform/engine/ui/CanvasGroup.hpp"

namespace engine {

bool Selectable::isInteractable() const {
    return interactable && isActiveAndEnabled() && CanvasGroup::interactableAt(gameObject());
}

Graphic* Selectable::target() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return get<Graphic>();
}

void Selectable::applyTint() {
    Graphic* g = target();
    if (!g) return;
    // Disabled wins over pressed, so a control made unusable during a press shows as disabled.
    g->setTint(!isInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::onPointerDown(const PointerEvent&) {
    pressed_ = true;
    applyTint();
}

void Selectable::onPointerUp(const PointerEvent&) {
    pressed_ = false;
    applyTint();
}

// A disabled handler is sent no release, so the press is dropped here.
void Selectable::onDisable() { pressed_ = false; }

}  // namespace engine
