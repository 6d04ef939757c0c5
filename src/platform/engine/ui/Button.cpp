#include "platform/engine/ui/Button.hpp"

namespace engine {

void Button::click() {
    if (!isInteractable()) return;
    // Copies, so that a listener may change the lists while they run.
    const auto calls = onClick;
    const auto listeners = listeners_;
    for (const Call& c : calls) c.invoke(world());
    for (const auto& l : listeners) l();
}

void Button::onPointerClick(const PointerEvent&) { click(); }

}  // namespace engine
