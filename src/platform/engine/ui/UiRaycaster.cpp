/*
 * Answers pointer hits by reading the draw order backwards, so what is painted last is tried
 * first. handlerAt takes the one graphic topmostAt finds and climbs its parents. Each call
 * collects the graphics afresh.
 */
#include "platform/engine/ui/UiRaycaster.hpp"

#include "platform/engine/World.hpp"
#include "platform/engine/ui/CanvasGroup.hpp"
#include "platform/engine/ui/Graphic.hpp"
#include "platform/engine/ui/PointerHandler.hpp"
#include "platform/engine/ui/UiDrawOrder.hpp"

namespace engine {

namespace {

bool hasActiveHandler(const GameObject& object) {
    // A disabled handler does not count, so handlerAt climbs on to the parent.
    for (const auto& c : object.components())
        if (dynamic_cast<const PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
    return false;
}

}  // namespace

Graphic* UiRaycaster::topmostAt(const World& world, Vec2 screen) {
    const auto graphics = UiDrawOrder::collect(world);
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        // A graphic that fails a test is passed over and the one beneath it is tried.
        if (g->raycastTarget && g->screenRect().contains(screen) && CanvasGroup::blocksRaycastsAt(g->gameObject()))
            return g;
    }
    return nullptr;
}

GameObject* UiRaycaster::handlerAt(const World& world, Vec2 screen) {
    const Graphic* hit = topmostAt(world, screen);
    for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
        if (hasActiveHandler(*o)) return o;
    return nullptr;
}

}  // namespace engine
