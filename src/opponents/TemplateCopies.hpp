#pragma once
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Math.hpp"

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// Copies of authored templates for the opponents. A template that fails to build is logged and
// gives nullptr, so one broken file costs its copy and not the battle. An empty reference gives
// nullptr without a word: an unfilled slot simply places nothing.

// A copy handed out by the object pool.
engine::GameObject* spawnPooled(engine::World& world, const engine::TemplateRef& ref, engine::Vec3 position,
                                float rotation);
// A new copy of its own, never pooled.
engine::GameObject* createCopy(engine::World& world, const engine::TemplateRef& ref, engine::Vec3 position,
                               float rotation);

}  // namespace game
