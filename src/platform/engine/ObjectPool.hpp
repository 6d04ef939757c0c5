#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"

namespace engine {

class GameObject;
class World;

// Hands out copies of templates and takes them back. A copy is reused once it is inactive; every
// hand-out calls onSpawned on each component of the copy.
class ObjectPool {
public:
    explicit ObjectPool(World& world) : world_(world) {}

    GameObject& spawn(const std::string& templateName, Vec3 position, float rotation = 0);
    // Deactivates the copy; a second despawn of the same copy does nothing.
    void despawn(GameObject& object);
    // Copies of a template made so far, active or not.
    std::size_t size(const std::string& templateName) const;
    void clear() { free_.clear(); }

private:
    World& world_;
    std::unordered_map<std::string, std::vector<Handle>> free_;
};

}  // namespace engine
