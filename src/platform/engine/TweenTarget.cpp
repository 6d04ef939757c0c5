/*
 * Keys a tween by its object's or component's address and guards it with the owning object's
 * handle.
 */
#include "platform/engine/TweenTarget.hpp"

#include "platform/engine/GameObject.hpp"

namespace engine {

TweenTarget::TweenTarget(GameObject& object) : TweenTarget(&object, object.handle(), true) {}

TweenTarget::TweenTarget(Component& component)
    : TweenTarget(&component, component.gameObject().handle(), true) {}

}  // namespace engine
