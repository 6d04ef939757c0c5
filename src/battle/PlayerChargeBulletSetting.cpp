/*
 * Lets one charge shot defeat several enemies, with a multiplier that lives in _ComboCount and
 * grows after each defeat. A contact marks the enemy, scores it through ChargeShotCombo() and
 * leaves the bullet flying; only a "Respawn" tag sends it back to the pool.
 */
#include "battle/PlayerChargeBulletSetting.hpp"

#include "battle/PlayerShotTags.hpp"
#include "platform/engine/GameObject.hpp"
#include "services/ResultUIManager.hpp"

namespace game {

// A pooled bullet keeps its fields between uses, so without this reset a new shot would go on with
// the last shot's multiplier.
void PlayerChargeBulletSetting::onSpawned() { _ComboCount = 1; }

void PlayerChargeBulletSetting::onTriggerEnter(engine::GameObject& other) {
    lookUpScene();
    if (const auto enemy = defeatedEnemy(other.tag())) {
        // Marked before scoring, so a later contact with this enemy takes the "Respawn" branch and
        // ends the shot without scoring again.
        other.setTag(PlayerShotTags::kRespawn);
        ChargeShotCombo(pointsOf(*enemy), *enemy);
        ResultUIManager::AddDefeatCount(*enemy, 1);
    } else if (other.compareTag(PlayerShotTags::kRespawn)) {
        PlayerBulletDestory();
    }
}

void PlayerChargeBulletSetting::ChargeShotCombo(std::int32_t points, int enemyNumber) {
    // Uses the multiplier before it is raised: three enemies of 100 points give 100, 200 and 300,
    // together 600.
    const std::int32_t worth = points * _ComboCount;
    addScore(worth);
    countDefeatCounter(enemyNumber);
    ShowDamageText(worth);
    ++_ComboCount;
}

void PlayerChargeBulletSetting::ShowDamageText(std::int32_t value) { popUp(value, transform().position()); }

}  // namespace game
