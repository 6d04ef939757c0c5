/*
 * Walks up the parents to tell a top-level canvas from one nested in another.
 */
#include "platform/engine/ui/Canvas.hpp"

namespace engine {

bool Canvas::isRoot(const GameObject& object) {
    if (!object.get<Canvas>()) return false;
    for (const GameObject* o = object.parent(); o; o = o->parent())
        if (o->get<Canvas>()) return false;
    return true;
}

}  // namespace engine
