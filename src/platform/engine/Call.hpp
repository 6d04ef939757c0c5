#pragma once
#include <string>

namespace engine {

class ComponentType;
class GameObject;
struct Operation;
class World;

// A named operation on a component of a scene object, as buttons, timelines, animation events
// and scenarios name it: {"target": "@UIManager", "call": "InGameUIManager.StartTimeCount"}.
// The component type and operation are checked when the content loads; the target object is
// looked up when the call runs, because the caller's scene may not hold it yet.
struct Call {
    std::string target;  // object path without the "@"
    const ComponentType* type = nullptr;
    const Operation* operation = nullptr;

    // Runs the operation on every matching component of the target. Returns false (and logs)
    // when the object or component is not there.
    bool invoke(World& world) const;
    // The same on a given object instead of the target path (copies of one template).
    bool invokeOn(GameObject& object) const;
    std::string describe() const;
};

}  // namespace engine
