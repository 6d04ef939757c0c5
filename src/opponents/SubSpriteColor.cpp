/*
 * Copies one sprite's colour to its decorations each frame, overwriting whatever colour they had;
 * without a main sprite it does nothing.
 */
#include "opponents/SubSpriteColor.hpp"

#include "platform/engine/SpriteRenderer.hpp"

namespace game {

void SubSpriteColor::start() { _MainSprite = get<engine::SpriteRenderer>(); }

void SubSpriteColor::update() {
    if (!_MainSprite) return;
    for (auto& sub : _SubSprite)
        if (engine::SpriteRenderer* s = sub.get()) s->color = _MainSprite->color;
}

}  // namespace game
