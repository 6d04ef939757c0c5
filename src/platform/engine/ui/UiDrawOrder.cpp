/*
 * Walks the object trees under the root canvases and lists their visible graphics in painting
 * order. collect picks and sorts the roots, then visit appends each tree's graphics to one list,
 * parents before children.
 */
#include "platform/engine/ui/UiDrawOrder.hpp"

#include <algorithm>

#include "platform/engine/World.hpp"
#include "platform/engine/ui/Canvas.hpp"
#include "platform/engine/ui/Graphic.hpp"

namespace engine {

namespace {

void visit(const GameObject& o, std::vector<Graphic*>& out) {
    // Returning here drops the whole subtree, whereas a disabled graphic hides only itself.
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    if (const Canvas* c = o.get<Canvas>(); c && !c->enabled()) return;
    for (const auto& comp : o.components())
        if (auto* g = dynamic_cast<Graphic*>(comp.get()); g && g->enabled()) out.push_back(g);
    for (const GameObject* child : o.children()) visit(*child, out);
}

}  // namespace

std::vector<Graphic*> UiDrawOrder::collect(const World& world) {
    std::vector<const Canvas*> roots;
    for (const auto& o : world.objects())
        if (o->awake() && Canvas::isRoot(*o)) roots.push_back(o->get<Canvas>());
    // Stable, so canvases with equal sortOrder keep their order in the world.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    std::vector<Graphic*> out;
    for (const Canvas* c : roots) visit(c->gameObject(), out);
    return out;
}

}  // namespace engine
