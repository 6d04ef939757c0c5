/*
 * Holds a handle to the first object offered and turns later ones away while that handle is set.
 * The slot is emptied through the reset function given to the static registry.
 */
#include "audio/PersistentInstance.hpp"

#include <stdexcept>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"

namespace game {

bool PersistentInstance::adopt(engine::GameObject& object) {
    if (object_) {
        object.world().destroy(object);
        return false;
    }
    object.world().keepAcrossScenes(object);
    object_ = object.handle();
    return true;
}

void PersistentInstance::registerStatic(const std::string& name) {
    // The callbacks capture this, so the instance must outlive its registry entry; the name is
    // copied for the later error message.
    engine::StaticRegistry::instance().add(
        name, {[this] { return object_ ? nlohmann::json(object_.get()->path()) : nlohmann::json(); },
               [name](const nlohmann::json&) {
                   throw std::invalid_argument(name + " is the first manager the scenes create; it cannot be set");
               },
               [this] { object_ = {}; }});
}

}  // namespace game
