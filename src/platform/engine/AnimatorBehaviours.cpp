/*
 * Keeps one shared table of state behaviours and finds them by name, giving null for a name that
 * was not registered.
 */
#include "platform/engine/AnimatorBehaviours.hpp"

namespace engine {

AnimatorBehaviours& AnimatorBehaviours::instance() {
    static AnimatorBehaviours behaviours;
    return behaviours;
}

const AnimatorBehaviours::Behaviour* AnimatorBehaviours::find(const std::string& name) const {
    auto it = behaviours_.find(name);
    return it == behaviours_.end() ? nullptr : &it->second;
}

}  // namespace engine
