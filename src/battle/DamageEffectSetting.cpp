/*
 * Waits out the playback time in a routine begun at start, then destroys the whole object.
 */
#include "battle/DamageEffectSetting.hpp"

#include "platform/engine/World.hpp"

namespace game {

void DamageEffectSetting::start() { startRoutine(removeAfterPlayback()); }

engine::Routine DamageEffectSetting::removeAfterPlayback() {
    co_await engine::seconds(_PlaybackTime);
    world().destroy(gameObject());
}

}  // namespace game
