/*
 * Switches the layers around a request through show, which passes over a handle without an object.
 * Each step sets just the layers it names; answered, for one, leaves dim and failure alone.
 */
#include "frontend/RequestPopups.hpp"

#include "platform/engine/GameObject.hpp"

namespace game {

void RequestPopups::show(const engine::Handle& object, bool on) {
    if (engine::GameObject* o = object.get()) o->setActive(on);
}

void RequestPopups::waiting() const {
    show(failure, false);
    show(dim, false);
    show(loading, true);
}

void RequestPopups::answered() const { show(loading, false); }

void RequestPopups::failed() const {
    show(loading, false);
    show(dim, true);
    show(failure, true);
}

void RequestPopups::closeFailure() const {
    show(failure, false);
    show(dim, false);
}

}  // namespace game
