#pragma once
#include "platform/engine/Routine.hpp"

namespace engine {

class GameObject;
class Transform;
class World;

// Behaviour attached to a GameObject. Hooks run in the frame order of World::tick.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component() = default;

    GameObject& gameObject() const { return *object_; }
    World& world() const;
    Transform& transform() const;
    // A sibling component on the same object, or nullptr.
    template <class T>
    T* get() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Runs the routine up to its first wait now; it then resumes once a frame until it ends, this
    // component's object is deactivated or destroyed, or stopRoutine is called.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    bool routineRunning(RoutineId id) const;

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void fixedUpdate() {}
    virtual void onTriggerEnter(GameObject& other) {}
    virtual void onSpawned() {}
    virtual void onApplicationPause(bool paused) {}
    virtual void onDestroy() {}

private:
    friend class GameObject;
    friend class World;
    friend class RoutineScheduler;

    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool started_ = false;
    bool startQueued_ = false;
    int routineCount_ = 0;
};

}  // namespace engine

#include "platform/engine/GameObject.hpp"

namespace engine {
template <class T>
T* Component::get() const {
    return object_->get<T>();
}
}  // namespace engine
