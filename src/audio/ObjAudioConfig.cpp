/*
 * Keeps its object across scenes while fewer than two objects carry the tag, and otherwise
 * destroys it.
 */
#include "audio/ObjAudioConfig.hpp"

#include "platform/engine/World.hpp"

namespace game {

void ObjAudioConfig::onCreate() {
    engine::World& w = world();
    if (w.findAllWithTag(kTag).size() < 2) w.keepAcrossScenes(gameObject());
    else w.destroy(gameObject());
}

}  // namespace game
