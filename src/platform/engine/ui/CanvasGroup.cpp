/*
 * Works out a setting for one object from the enabled groups on it and its ancestors: alphas
 * multiply, while either switch is on only if no group turns it off. With no group in the chain
 * the results are 1 and true.
 */
#include "platform/engine/ui/CanvasGroup.hpp"

namespace engine {

namespace {

template <class Fn>
void forEachGroup(const GameObject& object, Fn fn) {
    for (const GameObject* o = &object; o; o = o->parent())
        for (const auto& c : o->components())
            if (auto* g = dynamic_cast<const CanvasGroup*>(c.get()); g && g->enabled()) fn(*g);
}

}  // namespace

float CanvasGroup::alphaAt(const GameObject& object) {
    float a = 1;
    // Two nested groups at 0.5 give 0.25.
    forEachGroup(object, [&a](const CanvasGroup& g) { a *= g.alpha; });
    return a;
}

bool CanvasGroup::interactableAt(const GameObject& object) {
    bool on = true;
    forEachGroup(object, [&on](const CanvasGroup& g) { on = on && g.interactable; });
    return on;
}

bool CanvasGroup::blocksRaycastsAt(const GameObject& object) {
    bool on = true;
    forEachGroup(object, [&on](const CanvasGroup& g) { on = on && g.blocksRaycasts; });
    return on;
}

}  // namespace engine
