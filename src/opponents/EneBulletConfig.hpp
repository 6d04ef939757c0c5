#pragma once
#include "opponents/MoveDirection.hpp"
#include "platform/engine/Component.hpp"

namespace game {

// An enemy bullet's flight: after its wait, one straight velocity from the direction table.
class EneBulletConfig : public engine::Component {
public:
    MoveDirection _MoveDirection = MoveDirection::Stop;
    float _move_speed = 0;  // as authored; the flight is scaled from it
    float _WaitMoveTime = 0;

    void start() override;
    void onSpawned() override;

private:
    engine::Routine EneMoveDirection();

    float flightSpeed_ = 0;
};

}  // namespace game
