/*
 * Keeps the process's single set of debug switches and binds its fields under the names of the
 * DebugMenu statics.
 */
#include "state/DebugFlags.hpp"

#include "platform/engine/StaticRegistry.hpp"

namespace game {

DebugFlags& DebugFlags::current() {
    static DebugFlags flags;
    return flags;
}

void DebugFlags::registerStatics() {
    auto& statics = engine::StaticRegistry::instance();
    DebugFlags& f = current();
    // A fresh instance supplies the start values, so they follow the initialisers in the header.
    const DebugFlags start;
    statics.bind("DebugMenu._DEBUGFLAG_PLAYERCOLLISION", f.playerCollision, start.playerCollision);
    statics.bind("DebugMenu._DEBUGFLAG_SPECIALITEM_ID6", f.specialItemId6, start.specialItemId6);
    statics.bind("DebugMenu._SPECIALITEM_ID6_NUM", f.specialItemId6Num, start.specialItemId6Num);
}

}  // namespace game
