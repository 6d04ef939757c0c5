#pragma once
#include "opponents/AttackDirection.hpp"
#include "opponents/MoveDirection.hpp"
#include "platform/engine/Component.hpp"

namespace engine {
class CuePlayer;
}  // namespace engine

namespace game {

class EneBasicSetting;

// An ordinary enemy's straight flight in one fixed direction and its single shot, each after its
// own wait, afresh at every spawn.
class EneMoveConfig : public engine::Component {
public:
    static constexpr const char* kShootCue = "SE_In_Ene_Shoot";

    MoveDirection _MoveDirection = MoveDirection::Stop;
    AttackDirection _AttackDirection = AttackDirection::None;
    float _WaitMoveTime = 0;
    float _WaitAttackTime = 0;
    float _move_speed = 0;  // as authored; the flight is scaled from it
    // Taken from the same object at start-up.
    EneBasicSetting* _EneBasicSetting = nullptr;
    engine::CuePlayer* _AudioPlayer = nullptr;

    void start() override;
    void onSpawned() override;

private:
    void startRoutines();
    engine::Routine EneMoveDirection();
    engine::Routine EneAttackDirection();

    float flightSpeed_ = 0;
};

}  // namespace game
