/*
 * Runs an operation that content named: invoke finds the target by its path and hands it to
 * invokeOn, which runs the operation on the matching components. The path is looked up on each
 * invoke, so no object pointer is kept between runs.
 */
#include "platform/engine/Call.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"

namespace engine {

bool Call::invoke(World& world) const {
    if (!type || !operation) return false;
    GameObject* object = world.findByPath(target);
    if (!object) {
        Log::error("call " + describe() + ": no object \"" + target + "\"");
        return false;
    }
    return invokeOn(*object);
}

bool Call::invokeOn(GameObject& object) const {
    if (!type || !operation) return false;
    std::vector<Component*> found;
    type->findAll(object, found);
    if (found.empty()) {
        Log::error("call " + describe() + ": \"" + object.path() + "\" has no " + type->name);
        return false;
    }
    // Runs over the gathered list and not the object's own, which an operation may add to.
    for (auto* c : found) operation->run(*c);
    return true;
}

std::string Call::describe() const {
    return "@" + target + " " + (type ? type->name : "?") + "." + (operation ? operation->name : "?");
}

}  // namespace engine
