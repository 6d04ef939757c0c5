#pragma once
#include "opponents/MoveDirection.hpp"
#include "platform/engine/Component.hpp"

namespace game {

// An enemy bullet's flight: after its wait, one straight velocity from the direction table.
class EneBulletConfig : public engine::Component {
public:
    static constexpr float kSpeedFactor = 0.25f;

    MoveDirection _MoveDirection = MoveDirection::Stop;
    float _move_speed = 0;
    float _WaitMoveTime = 0;

    void start() override;
    void onSpawned() override;

private:
    engine::Routine EneMoveDirection();
};

}  // namespace game
