#pragma once
#include "platform/engine/Component.hpp"

namespace game {

// Breathes its object's scale up to `_Scale` and back, on real time, while it is shown: the
// loading egg, a bird that wants a tap.
class Pulse : public engine::Component {
public:
    float _Scale = 1.1f;
    float _Seconds = 0.5f;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
