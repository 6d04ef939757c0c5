#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Math.hpp"

namespace game {

// The lens flare of the second stage, drifting slowly across the sky and back for ever.
class Stage2LensFlare : public engine::Component {
public:
    static constexpr float kEndX = -5;
    static constexpr float kSeconds = 30;

    float _ParameterPosX = 5;
    engine::Vec3 _Pos{};  // where it stood at start-up

    void start() override;
    void update() override;
};

}  // namespace game
