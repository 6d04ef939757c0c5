#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/ui/PointerHandler.hpp"

namespace engine {

class Dropdown;

// A row of an open drop-down list, or (index -1) the screen-wide catcher behind the rows.
class DropdownItem : public Component, public PointerHandler {
public:
    DropdownItem(ComponentHandle<Dropdown> owner, int index) : owner_(std::move(owner)), index_(index) {}
    void onPointerClick(const PointerEvent&) override;

private:
    ComponentHandle<Dropdown> owner_;
    int index_;
};

}  // namespace engine
