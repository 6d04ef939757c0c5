#pragma once
#include "platform/engine/Component.hpp"

namespace game {

// A flight aimed once, after a wait, at where the player stands; never corrected afterwards.
class EneMoveHoming : public engine::Component {
public:
    static constexpr const char* kPlayerName = "Shooting_Player";

    float _move_speed = 0;
    float _WaitMoveTime = 0;

    void onSpawned() override;

private:
    engine::Routine EneHomingDirection();
};

}  // namespace game
