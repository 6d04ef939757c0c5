/*
 * Resolves a normal bullet's contact into a defeat, a plain stop or nothing. A defeat marks the
 * enemy first, then runs GetEneScore(), which credits it, shows the number and returns the bullet
 * to the pool. A stop goes straight to the pool, and other tags leave the bullet flying.
 */
#include "battle/PlayerBulletSetting.hpp"

#include "battle/PlayerShotTags.hpp"
#include "platform/engine/GameObject.hpp"
#include "services/ResultUIManager.hpp"

namespace game {

void PlayerBulletSetting::onTriggerEnter(engine::GameObject& other) {
    lookUpScene();
    if (const auto enemy = defeatedEnemy(other.tag())) {
        // The mark makes the dying enemy worthless to every later shot.
        other.setTag(PlayerShotTags::kRespawn);
        // The enemy number was read before the tag was overwritten, so the points still belong to
        // the original kind.
        GetEneScore(pointsOf(*enemy), *enemy);
        // The bullet has already been despawned here, so this uses only the local enemy number.
        // _TutorialFlag does not guard this call.
        ResultUIManager::AddDefeatCount(*enemy, 1);
    } else if (_Score && PlayerShotTags::stopsNormalBullet(_Score->kinds(), other.tag())) {
        PlayerBulletDestory();
    }
}

void PlayerBulletSetting::GetEneScore(std::int32_t points, int enemyNumber) {
    countDefeatCounter(enemyNumber);
    addScore(points);
    // Comes before the despawn because the number is placed from the bullet's own position.
    ShowDamageText(points);
    PlayerBulletDestory();
}

void PlayerBulletSetting::ShowDamageText(std::int32_t value) {
    const engine::Vec3 at = transform().position();
    // A bullet at y 1.0 shows its number at y 1.3; z is forced to 0 whatever the bullet's depth.
    popUp(value, {at.x, at.y + kDamageTextRise, 0});
}

}  // namespace game
