#pragma once
#include "platform/engine/Component.hpp"

namespace engine {
class RectTransform;
}

namespace game {

// Refills the bullet gauge bar on its own object by `_ShootGageUp` on every frame that runs at
// time scale 1, up to full. A stand-in until the battle interface takes over the refill with its
// gauge colours; the equipment item 1 quickens it the same way.
class ShootGageRefill : public engine::Component {
public:
    static constexpr float kItem01Boost = 1.2f;

    float _ShootGageUp = 1.2f;

    void start() override;
    void update() override;

private:
    engine::RectTransform* bar_ = nullptr;
};

}  // namespace game
