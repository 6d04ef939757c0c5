/*
 * Declares the node of the scene tree and the typed lookups over its components. An object owns
 * its components through unique_ptr, while parent and child links are plain pointers that own
 * nothing. The lookups are templates that test components with dynamic_cast, so Component must be
 * complete where they are instantiated; its header is therefore included after the class.
 */
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.hpp"
#include "platform/engine/Transform.hpp"

namespace engine {

class Component;
class World;

// A scene object: name, tag, active flag, transform, children and components.
class GameObject : public std::enable_shared_from_this<GameObject> {
public:
    GameObject(World& world, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    // Defined in the source file, where Component is complete and the unique_ptrs can delete it.
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(std::string_view t) const { return tag_ == t; }

    bool activeSelf() const { return activeSelf_; }
    // The cached result of this object's own flag combined with that of every ancestor.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }
    // Works only while a shared_ptr owns the object; otherwise the handle comes out empty.
    Handle handle() { return Handle(weak_from_this()); }

    GameObject* parent() const { return parent_; }
    const std::vector<GameObject*>& children() const { return children_; }
    // Re-parents; keepWorldPosition keeps the world position rather than the local one.
    void setParent(GameObject* parent, bool keepWorldPosition = true);
    // A descendant by "Child/GrandChild" path, active or not.
    GameObject* findChild(std::string_view path) const;
    // "Root/Child/This".
    std::string path() const;

    template <class T, class... Args>
    T& add(Args&&... args);
    template <class T>
    T* get() const;
    template <class T>
    T* getInChildren(bool includeInactive = false) const;
    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The template this object was made from ("" for scene objects); the pool keys on it.
    const std::string& templateName() const { return templateName_; }
    void setTemplateName(std::string t) { templateName_ = std::move(t); }
    bool destroyPending() const { return destroyPending_; }
    bool awake() const { return awake_; }

private:
    friend class World;
    Component& attach(std::unique_ptr<Component> c);
    void refreshActive(bool parentActive);
    void notifyEnabled();
    void notifyDisabled();

    // Held by reference, so the world has to outlive the object.
    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templateName_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    // While false, attaching a component or changing the active state runs no component callbacks.
    bool awake_ = false;
    bool destroyPending_ = false;
    // Initialised before parent_ and children_, so the Transform constructor must not read them
    // through the object it receives.
    Transform transform_;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    // Declared last and so destroyed first: component destructors still find the name, transform
    // and links intact.
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T& GameObject::add(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    // Taken before the move; the component stays at the same address when ownership passes to the
    // list.
    T& ref = *c;
    attach(std::move(c));
    return ref;
}

template <class T>
T* GameObject::get() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

// Searches depth first, starting with this object itself. Unless inactive ones are included, an
// inactive object ends the search of its whole branch.
template <class T>
T* GameObject::getInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = get<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->getInChildren<T>(includeInactive)) return t;
    return nullptr;
}

// Appends to out without clearing it, parents before their children, so several calls can gather
// into one list.
template <class T>
void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto* child : children_) child->collectInChildren(out, includeInactive);
}

}  // namespace engine

#include "platform/engine/Component.hpp"
