#pragma once
#include <memory>

namespace engine {

class GameObject;

// A reference to an object that can tell when the object is gone. Hold one of these, never a raw
// pointer, across a routine wait or from one frame to the next.
class Handle {
public:
    Handle() = default;
    explicit Handle(std::weak_ptr<GameObject> object) : object_(std::move(object)) {}
    GameObject* get() const { return object_.lock().get(); }
    explicit operator bool() const { return !object_.expired(); }
    GameObject* operator->() const { return get(); }
    bool operator==(const Handle& o) const { return !object_.owner_before(o.object_) && !o.object_.owner_before(object_); }

private:
    std::weak_ptr<GameObject> object_;
};

// A component of an object behind a handle; empty once the object is destroyed.
template <class T>
class ComponentHandle {
public:
    ComponentHandle() = default;
    ComponentHandle(Handle object, T* component) : object_(std::move(object)), component_(component) {}
    T* get() const { return object_ ? component_ : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    const Handle& object() const { return object_; }

private:
    Handle object_;
    T* component_ = nullptr;
};

}  // namespace engine
