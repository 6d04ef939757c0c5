#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace game {

// While enabled, the camera of its object shows how many sprites overlap each place, in
// OverDrawColor: the more layers, the brighter.
class ReplacementOverDraw : public engine::Component {
public:
    engine::Color OverDrawColor{1, 1, 1, 1};

    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
