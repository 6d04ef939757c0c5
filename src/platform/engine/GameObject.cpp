/*
 * Keeps a scene object's active state, its place in the hierarchy and its component callbacks in
 * step. Both setActive and setParent end in refreshActive, which recomputes the effective flag
 * down the subtree and calls the enable or disable callbacks where it flipped. Callbacks run only
 * once the object is awake.
 */
#include "platform/engine/GameObject.hpp"

#include <algorithm>

#include "platform/engine/Component.hpp"
#include "platform/engine/World.hpp"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

// The component is linked to its object and stored before any callback runs, so onCreate can
// already reach both.
Component& GameObject::attach(std::unique_ptr<Component> c) {
    c->object_ = this;
    Component& ref = *c;
    components_.push_back(std::move(c));
    if (awake_) {
        ref.onCreate();
        if (activeInHierarchy_ && ref.enabled_) {
            ref.onEnable();
            world_.queueStart(ref);
        }
    }
    return ref;
}

void GameObject::setActive(bool on) {
    // An object awaiting destruction still records the flag, but its components hear nothing.
    if (activeSelf_ == on || destroyPending_) {
        activeSelf_ = on;
        return;
    }
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        if (awake_) now ? notifyEnabled() : notifyDisabled();
    }
    // Iterates over a copy, since a callback may re-parent a child and change children_.
    const auto kids = children_;
    for (auto* child : kids) child->refreshActive(activeInHierarchy_);
}

void GameObject::notifyEnabled() {
    // Indexing survives a callback that adds a component and makes the vector reallocate.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (!c.enabled_) continue;
        c.onEnable();
        if (!c.started_ && !c.startQueued_) world_.queueStart(c);
    }
}

void GameObject::notifyDisabled() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Routines stop even on components that are themselves disabled.
        c.stopAllRoutines();
        if (c.enabled_) c.onDisable();
    }
}

void GameObject::setParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_ || parent == this) return;
    // Read while the old parent still applies; after the switch the same local values would give
    // another world position.
    const Vec3 worldPos = transform_.position();
    const float worldRot = transform_.rotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        transform_.setPosition(worldPos);
        transform_.setRotation(worldRot);
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (auto* child : children_) {
        if (child->name_ != head) continue;
        if (slash == std::string_view::npos) return child;
        // When same-named siblings exist, a failed search below one goes on to the next. "A/B"
        // looks for "B" under each child named "A".
        if (auto* found = child->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

}  // namespace engine
