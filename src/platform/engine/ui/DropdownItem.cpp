/*
 * Passes a click on to the owning list while it still exists.
 */
#include "platform/engine/ui/DropdownItem.hpp"

#include "platform/engine/ui/Dropdown.hpp"

namespace engine {

void DropdownItem::onPointerClick(const PointerEvent&) {
    if (Dropdown* d = owner_.get()) d->choose(index_);
}

}  // namespace engine
