#pragma once
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/engine/Math.hpp"

namespace engine {
class Camera;
class GameObject;
class World;
}  // namespace engine

// What a player's eye takes in from one frame of the battle, in screen pixels (y up): the
// character, what can hurt it, what can be shot and what can be picked up, each with the size it
// is drawn at and how far it moved since the last look.
class ScreenSight {
public:
    struct Thing {
        engine::Vec2 at;
        engine::Vec2 half;      // half the drawn width and height
        engine::Vec2 velocity;  // pixels a frame, from the last look
        bool harmful = false;
        bool shootable = false;
        bool pickup = false;
    };

    explicit ScreenSight(engine::World& world) : world_(world) {}
    // Looks at the screen; false when there is no character or camera to look through.
    bool look();

    const Thing& player() const { return player_; }
    const std::vector<Thing>& things() const { return things_; }

private:
    static std::optional<Thing> see(const engine::GameObject& object, const engine::Camera& camera);

    engine::World& world_;
    Thing player_;
    std::vector<Thing> things_;
    std::unordered_map<const engine::GameObject*, engine::Vec2> lastSeen_;
};
