#pragma once
#include <optional>
#include <string_view>

namespace game {

class KindCatalogue;

// What the player's shots make of the object tags they touch.
class PlayerShotTags {
public:
    static constexpr const char* kNormalBullet = "Player_Bullet_01";
    static constexpr const char* kChargeBullet = "Player_Bullet_02";
    // The mark of a boundary, and of an enemy that a shot has just defeated.
    static constexpr const char* kRespawn = "Respawn";

    // The enemy number of a tag that a shot defeats: a kind whose shot is "defeats".
    static std::optional<int> defeatedEnemy(const KindCatalogue& kinds, std::string_view tag);
    // Tags that use up a normal bullet without a defeat: the kinds whose shot is "stops" (bosses,
    // enemy bullets, the gimmicks that can be hit) and "Respawn".
    static bool stopsNormalBullet(const KindCatalogue& kinds, std::string_view tag);
};

}  // namespace game
