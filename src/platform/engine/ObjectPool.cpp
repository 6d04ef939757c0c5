/*
 * Reuses inactive copies of a template before making new ones. A template's list keeps a handle to
 * a copy while it is in use too, so despawn has nothing to hand back and spawn finds idle copies
 * by their state.
 */
#include "platform/engine/ObjectPool.hpp"

#include "platform/engine/World.hpp"

namespace engine {

GameObject& ObjectPool::spawn(const std::string& templateName, Vec3 position, float rotation) {
    auto& copies = free_[templateName];
    GameObject* object = nullptr;
    for (auto& h : copies) {
        GameObject* candidate = h.get();
        if (candidate && !candidate->activeSelf() && !candidate->destroyPending()) {
            object = candidate;
            break;
        }
    }
    if (object) {
        // Placed before it is activated, so whatever reacts to activation sees the new position.
        object->transform().setPosition(position);
        object->transform().setRotation(rotation);
        object->setActive(true);
    } else {
        object = &world_.instantiate(templateName, position, rotation);
        copies.push_back(object->handle());
    }
    // The tree is gathered before the first onSpawned, so children that a callback adds are not
    // visited.
    std::vector<GameObject*> tree{object};
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (auto* child : tree[i]->children()) tree.push_back(child);
    for (auto* o : tree)
        for (std::size_t i = 0; i < o->components().size(); ++i) o->components()[i]->onSpawned();
    return *object;
}

void ObjectPool::despawn(GameObject& object) { object.setActive(false); }

std::size_t ObjectPool::size(const std::string& templateName) const {
    auto it = free_.find(templateName);
    if (it == free_.end()) return 0;
    std::size_t n = 0;
    for (const auto& h : it->second) n += h ? 1 : 0;
    return n;
}

}  // namespace engine
