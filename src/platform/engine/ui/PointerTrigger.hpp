#pragma once
#include <vector>

#include "platform/engine/Call.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/ui/PointerHandler.hpp"

namespace engine {

// Wires the pointer events of an interface element to named operations in content (a press
// area that starts and ends a charge, say). Unlike a button it ignores canvas groups'
// interactable: it acts whenever it is hit.
class PointerTrigger : public Component, public PointerHandler {
public:
    std::vector<Call> onPointerDownCalls;
    std::vector<Call> onPointerUpCalls;
    std::vector<Call> onPointerClickCalls;

    void onPointerDown(const PointerEvent&) override { run(onPointerDownCalls); }
    void onPointerUp(const PointerEvent&) override { run(onPointerUpCalls); }
    void onPointerClick(const PointerEvent&) override { run(onPointerClickCalls); }

private:
    void run(const std::vector<Call>& calls);
};

}  // namespace engine
