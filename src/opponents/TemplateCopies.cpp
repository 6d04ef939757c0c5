/*
 * Places copies of templates through the pool or as new objects, with one shared guard that turns
 * a content error into a logged nullptr. Callers therefore have to check the result.
 */
#include "opponents/TemplateCopies.hpp"

#include "platform/engine/ContentError.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/World.hpp"

namespace game {
namespace {

// `make` is called at most once and must return a reference to an object that outlives the call,
// since its address is handed on. Only ContentError is caught; other exceptions pass through to
// the caller.
template <class Make>
engine::GameObject* guarded(const engine::TemplateRef& ref, Make make) {
    if (ref.empty()) return nullptr;
    try {
        return &make();
    } catch (const engine::ContentError& e) {
        engine::Log::error("テンプレート \"" + ref.name + "\" を配置できません: " + e.what());
        return nullptr;
    }
}

}  // namespace

engine::GameObject* spawnPooled(engine::World& world, const engine::TemplateRef& ref, engine::Vec3 position,
                                float rotation) {
    // The explicit return type is needed: without it the lambda would return by value instead of
    // by reference.
    return guarded(ref, [&]() -> engine::GameObject& { return world.pool().spawn(ref.name, position, rotation); });
}

engine::GameObject* createCopy(engine::World& world, const engine::TemplateRef& ref, engine::Vec3 position,
                               float rotation) {
    return guarded(ref, [&]() -> engine::GameObject& { return world.instantiate(ref.name, position, rotation); });
}

}  // namespace game
