#pragma once
#include "platform/engine/Handle.hpp"

namespace engine {

class Component;
class GameObject;

// What a tween changes: the key that killAll and restartAll know it by, and the object whose
// destruction ends it. Tweens of an object's transform key on the object, tweens of a component's
// values (a picture's opacity, a panel's size) on the component.
class TweenTarget {
public:
    TweenTarget(GameObject& object);     // NOLINT(google-explicit-constructor): reads as the object
    TweenTarget(Component& component);   // NOLINT(google-explicit-constructor)
    // A value that belongs to no object; it runs until it ends or is killed.
    static TweenTarget unowned(const void* key) { return TweenTarget(key, Handle(), false); }

    const void* key() const { return key_; }
    bool gone() const { return guarded_ && !guard_; }

private:
    TweenTarget(const void* key, Handle guard, bool guarded) : key_(key), guard_(std::move(guard)), guarded_(guarded) {}

    const void* key_;
    Handle guard_;
    bool guarded_;
};

}  // namespace engine
