#pragma once
#include "platform/engine/Component.hpp"

namespace game {

// A bubble of the third stage: it rises past at a steady pace and bursts at the boundary.
// Created, not pooled.
class Stage3Bubble : public engine::Component {
public:
    static constexpr float kSpeedFactor = 0.25f;
    static constexpr float kPush = -10;

    float _move_speed = 0.4f;

    void start() override;
    void onTriggerEnter(engine::GameObject& other) override;
};

}  // namespace game
