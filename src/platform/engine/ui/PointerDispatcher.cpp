/*
 * Follows each touch by its id from press to release and sends pointer events to the object it
 * pressed. begin stores the target and the press point in presses_, drag and end look them up, and
 * end removes them. A touch that hit no handler has no entry, so its later phases do nothing.
 * Targets are kept as handles and checked on each use, since an object may vanish or be switched
 * off while the finger is down.
 */
#include "platform/engine/ui/PointerDispatcher.hpp"

#include <vector>

#include "platform/engine/Input.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/PointerHandler.hpp"
#include "platform/engine/ui/UiRaycaster.hpp"

namespace engine {

namespace {

// Calls fn on every active handler of the object. The list is taken first and each handler is
// checked again before its turn, since an earlier one may switch it off.
template <class Fn>
void send(GameObject& object, Fn fn) {
    std::vector<Component*> handlers;
    for (const auto& c : object.components())
        if (dynamic_cast<PointerHandler*>(c.get())) handlers.push_back(c.get());
    for (Component* c : handlers)
        if (c->isActiveAndEnabled()) fn(*dynamic_cast<PointerHandler*>(c));
}

}  // namespace

void PointerDispatcher::begin(World& world, const Touch& t) {
    if (presses_.count(t.id)) end(world, t, false);  // its end never came; release without a click
    GameObject* target = UiRaycaster::handlerAt(world, t.screen);
    // Done before the return below, so a touch on empty space also takes the focus away.
    if (InputField* focused = world.input().focusedField(); focused && &focused->gameObject() != target)
        world.input().focus(nullptr);
    if (!target) return;
    // The press point is kept because later events of this touch report it as pressPosition.
    presses_[t.id] = {target->handle(), t.screen};
    const PointerEvent e{t.id, t.screen, t.screen};
    send(*target, [&e](PointerHandler& h) { h.onPointerDown(e); });
}

void PointerDispatcher::end(World& world, const Touch& t, bool released) {
    auto it = presses_.find(t.id);
    if (it == presses_.end()) return;
    // Copied and erased before any handler runs, so the press is over whatever the handlers do.
    const Press press = it->second;
    presses_.erase(it);
    GameObject* target = press.target.get();
    if (!target || !target->activeInHierarchy()) return;
    const PointerEvent e{t.id, t.screen, press.at};
    send(*target, [&e](PointerHandler& h) { h.onPointerUp(e); });
    // The raycast runs after the release handlers and sees what they changed: if one covers or
    // hides the target, no click follows. A canceled touch never clicks.
    if (released && UiRaycaster::handlerAt(world, t.screen) == target)
        send(*target, [&e](PointerHandler& h) { h.onPointerClick(e); });
}

void PointerDispatcher::drag(const Touch& t) {
    auto it = presses_.find(t.id);
    if (it == presses_.end()) return;
    GameObject* target = it->second.target.get();
    if (!target || !target->activeInHierarchy()) return;
    const PointerEvent e{t.id, t.screen, it->second.at};
    send(*target, [&e](PointerHandler& h) { h.onPointerDrag(e); });
}

void PointerDispatcher::dispatch(World& world, const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: begin(world, t); break;
            case TouchPhase::Moved: drag(t); break;
            case TouchPhase::Stationary: break;
            case TouchPhase::Ended: end(world, t, true); break;
            case TouchPhase::Canceled: end(world, t, false); break;
        }
    }
}

}  // namespace engine
