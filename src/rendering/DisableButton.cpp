/*
 * Holds one button, set beforehand or found at start, and the two operations switch its
 * interactable flag.
 */
#include "rendering/DisableButton.hpp"

#include "platform/engine/GameObject.hpp"

namespace game {

void DisableButton::start() {
    // A button that was already set wins over the object's own.
    if (_Button.get()) return;
    if (engine::Button* own = gameObject().get<engine::Button>())
        _Button = engine::ComponentHandle<engine::Button>(gameObject().handle(), own);
}

void DisableButton::setUsable(bool usable) {
    if (engine::Button* button = _Button.get()) button->interactable = usable;
}

}  // namespace game
