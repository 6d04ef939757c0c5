#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace game {

// A pulsing outline around the sprite of its object: the outline colour swings from none to
// targetColor over `duration` and back, for ever.
class OutlineTest : public engine::Component {
public:
    float duration = 0.5f;
    engine::Color targetColor{1, 1, 1, 1};

    // Nothing without a sprite renderer on its object.
    void start() override;
};

}  // namespace game
