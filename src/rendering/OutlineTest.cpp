/*
 * At start, one endless tween is set up that reads and writes the outline colour in the sprite's
 * material; no per-frame code is needed here.
 */
#include "rendering/OutlineTest.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"

namespace game {

void OutlineTest::start() {
    engine::SpriteRenderer* sprite = gameObject().get<engine::SpriteRenderer>();
    if (!sprite) return;
    engine::Material* material = &sprite->material;
    const engine::Vec4 target{targetColor.r, targetColor.g, targetColor.b, targetColor.a};
    world()
        .tweens()
        .to<engine::Vec4>(
            *this,
            [material] {
                // A material with no outline colour yet counts as all zeros, so the swing starts
                // from transparent.
                const engine::Vec4* now = material->vector(engine::Material::kOutlineColor);
                return now ? *now : engine::Vec4{};
            },
            [material](const engine::Vec4& c) { material->setVector(engine::Material::kOutlineColor, c); }, target, duration)
        .loops(-1, engine::LoopType::Yoyo);
}

}  // namespace game
