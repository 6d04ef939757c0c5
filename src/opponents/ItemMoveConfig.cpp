/*
 * At each spawn, stills the copy, picks its speed for the current stage and starts the delayed
 * flight. The speed is stored before the routine starts because the callback reads it only after
 * the wait.
 */
#include "opponents/ItemMoveConfig.hpp"

#include "opponents/Flight.hpp"
#include "state/SortieRecord.hpp"

namespace game {

void ItemMoveConfig::onSpawned() { StartItemMove(); }

void ItemMoveConfig::StartItemMove() {
    Flight::hold(*this);
    // Reloaded at every spawn, so the factor never compounds.
    _move_speed = speedForStage(SortieRecord::current().stageIndex) * Flight::kSpeedScale;
    startRoutine(Flight::waitThenFly(*this, _WaitMoveTime, [this]() -> std::optional<engine::Vec2> {
        const auto vector = flightDirectionVector(_MoveDirection);
        if (!vector) return std::nullopt;
        // With a stage speed of 2, the field holds 0.5, and `Down`, (0, -10), becomes (0, -5).
        return *vector * _move_speed;
    }));
}

float ItemMoveConfig::speedForStage(std::int32_t stage) const {
    switch (stage) {
        case 0: return _MoveSpeed_Stage01;
        case 1: return _MoveSpeed_Stage02;
        case 2: return _MoveSpeed_Stage03;
        case 3: return _MoveSpeed_Stage04;
        case 4: return _MoveSpeed_Stage05;
        case 5: return _MoveSpeed_Stage06;
        default: return _MoveSpeed_Out;
    }
}

}  // namespace game
