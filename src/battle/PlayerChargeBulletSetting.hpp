#pragma once
#include <cstdint>

#include "battle/PlayerBulletBase.hpp"

namespace game {

// The charge bullet: it passes through everything but "Respawn" and defeats every ordinary or DJ
// enemy on its way, the k-th of one shot worth k times its points.
class PlayerChargeBulletSetting : public PlayerBulletBase {
public:
    std::int32_t _ComboCount = 1;

    void onSpawned() override;
    void onTriggerEnter(engine::GameObject& other) override;

    // One defeat in the combo: score and counter (outside the tutorial), the pop-up number.
    void ChargeShotCombo(std::int32_t points, int enemyNumber);
    void ShowDamageText(std::int32_t value);

protected:
    const char* damageLayerName() const override { return "Canvas_InGame"; }
};

}  // namespace game
