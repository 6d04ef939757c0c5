#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"

namespace game {

// Spawns a test pickup or meteor from the pool at its own place, for trying them in a battle.
class DebugTestObj : public engine::Component {
public:
    // Shooting star, shield, recovery, "Duvivozar", plain meteor, in this order.
    std::vector<engine::TemplateRef> _TestItem;
    std::int32_t _TestItemID = 0;

    void PornItemShootingStar() { spawn(0); }
    void PornItemShield() { spawn(1); }
    void PornItemRecovery() { spawn(2); }
    void PornItemDuvivozar() { spawn(3); }
    void PornNormalMeteor() { spawn(4); }
    void InstansTestObj();
    void spawn(std::int32_t id);
};

}  // namespace game
