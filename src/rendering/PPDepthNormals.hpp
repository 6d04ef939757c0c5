#pragma once
#include "platform/engine/Component.hpp"

namespace game {

// While enabled, the camera of its object shows which way each sprite faces, as its view-space
// normal in colour: towards the camera (0.5, 0.5, 1), mirrored away from it (0.5, 0.5, 0).
class PPDepthNormals : public engine::Component {
public:
    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
