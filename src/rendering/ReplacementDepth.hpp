#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace game {

// While enabled, the camera of its object shows the sprites' draw order as shades of DepthColor.
class ReplacementDepth : public engine::Component {
public:
    engine::Color DepthColor{1, 1, 1, 1};

    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
