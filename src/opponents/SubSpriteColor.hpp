#pragma once
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

// Keeps decoration sprites in the colour of the sprite they belong to.
class SubSpriteColor : public engine::Component {
public:
    std::vector<engine::ComponentHandle<engine::SpriteRenderer>> _SubSprite;
    engine::SpriteRenderer* _MainSprite = nullptr;  // taken at start-up

    void start() override;
    void update() override;
};

}  // namespace game
