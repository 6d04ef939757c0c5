#pragma once
#include <cstdint>

#include "opponents/MoveDirection.hpp"
#include "platform/engine/Component.hpp"

namespace game {

// The straight drift of gimmicks and pickups: at every spawn, after its wait, the copy flies in
// one fixed direction at a speed chosen for the stage being played.
class ItemMoveConfig : public engine::Component {
public:
    MoveDirection _MoveDirection = MoveDirection::Stop;
    float _WaitMoveTime = 0;
    float _MoveSpeed_Out = 1;
    float _MoveSpeed_Stage01 = 1;
    float _MoveSpeed_Stage02 = 1;
    float _MoveSpeed_Stage03 = 1;
    float _MoveSpeed_Stage04 = 1;
    float _MoveSpeed_Stage05 = 1;
    float _MoveSpeed_Stage06 = 1;
    float _move_speed = 0;

    void onSpawned() override;
    void StartItemMove();

    // The factor for a 0-based stage number; numbers outside 0…5 take `_MoveSpeed_Out`.
    float speedForStage(std::int32_t stage) const;
};

}  // namespace game
