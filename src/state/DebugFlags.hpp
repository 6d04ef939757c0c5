#pragma once
#include <cstdint>

namespace game {

// The three process-wide switches of the development overlay that the player code reads. The
// statics DebugMenu._DEBUGFLAG_PLAYERCOLLISION, ._DEBUGFLAG_SPECIALITEM_ID6 and
// ._SPECIALITEM_ID6_NUM name its fields; a player's build never changes them.
struct DebugFlags {
    // The player is invincible: after a hit its damage routine leaves the collider off.
    bool playerCollision = false;
    // Special item 6 gives the fixed effect below instead of a random one.
    bool specialItemId6 = false;
    std::int32_t specialItemId6Num = 0;

    static DebugFlags& current();
    static void registerStatics();
};

}  // namespace game
