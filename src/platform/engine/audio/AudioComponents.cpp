/*
 * Registers the cue player component with the shared registry, under the name content uses.
 */
#include "platform/engine/audio/AudioComponents.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/audio/CuePlayer.hpp"

namespace engine {

void registerAudioComponents() { ComponentRegistry::instance().add<CuePlayer>("CuePlayer"); }

}  // namespace engine
