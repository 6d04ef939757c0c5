/*
 * Answers what a touched tag means to a shot by asking the kind catalogue, with "Respawn" handled
 * apart as a fixed mark.
 */
#include "battle/PlayerShotTags.hpp"

#include "state/KindCatalogue.hpp"

namespace game {

std::optional<int> PlayerShotTags::defeatedEnemy(const KindCatalogue& kinds, std::string_view tag) {
    return kinds.defeatedBy(tag);
}

bool PlayerShotTags::stopsNormalBullet(const KindCatalogue& kinds, std::string_view tag) {
    // Tested before the catalogue, so the mark stops a bullet without needing a kind of its own.
    if (tag == kRespawn) return true;
    const Kind* kind = kinds.withTag(tag);
    // A tag that no kind carries gives null and so false, and the bullet flies on.
    return kind && kind->shot() == ShotEffect::Stops;
}

}  // namespace game
