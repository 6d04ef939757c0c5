#pragma once
#include <string>

#include "platform/engine/Handle.hpp"

namespace engine {
class GameObject;
}

namespace game {

// The one object of a kind that lives for the whole run (the music and sound managers): the
// first to be created keeps itself across scene loads, later copies destroy themselves.
class PersistentInstance {
public:
    // Takes the object as the instance and keeps it across scenes; when a live instance exists
    // already, destroys the object instead and returns false.
    bool adopt(engine::GameObject& object);
    engine::GameObject* get() const { return object_.get(); }

    // Shows the instance's path in dumps; a reset forgets it (tests start with none).
    void registerStatic(const std::string& name);

private:
    engine::Handle object_;
};

}  // namespace game
