#pragma once
#include "platform/engine/Handle.hpp"

namespace game {

class AudioBgmManager;
class AudioSeManager;

// The run's persistent music and sound managers, kept in a component's own field: the field is
// filled on the first call after the managers exist, so a button that runs before its component
// has started still reaches them. nullptr while no scene has made them (a bare test scene).
AudioBgmManager* musicManager(engine::ComponentHandle<AudioBgmManager>& field);
AudioSeManager* soundManager(engine::ComponentHandle<AudioSeManager>& field);

}  // namespace game
