#pragma once
#include <cstdint>

#include "battle/PlayerBulletBase.hpp"

namespace game {

// The normal bullet: it defeats the first ordinary or DJ enemy it touches and is used up; bosses,
// enemy bullets, the gimmicks that can be hit and "Respawn" use it up without a defeat; anything
// else it passes.
class PlayerBulletSetting : public PlayerBulletBase {
public:
    // The pop-up number rises this far above the bullet.
    static constexpr float kDamageTextRise = 0.3f;

    void onTriggerEnter(engine::GameObject& other) override;

    // One defeat: counter and score (outside the tutorial), the pop-up number, back to the pool.
    void GetEneScore(std::int32_t points, int enemyNumber);
    void ShowDamageText(std::int32_t value);

protected:
    const char* damageLayerName() const override { return "TextCanvas"; }
};

}  // namespace game
