#include "opponents/ItemMoveConfig.hpp"

#include "state/SortieRecord.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"

namespace game {

void ItemMoveConfig::onSpawned() { StartItemMove(); }

void ItemMoveConfig::StartItemMove() {
    // A reused copy would go on with the velocity of its last appearance while it waits.
    if (auto* body = get<engine::Body2D>()) body->setVelocity({0, 0});
    // Reloaded at every spawn, so the factor never compounds.
    _move_speed = speedForStage(SortieRecord::current().stageIndex) * kSpeedFactor;
    startRoutine(drift());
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

engine::Routine ItemMoveConfig::drift() {
    co_await engine::seconds(_WaitMoveTime);
    const auto vector = flightDirectionVector(_MoveDirection);
    auto* body = get<engine::Body2D>();
    if (vector && body) body->setVelocity(*vector * _move_speed);
}

}  // namespace game
