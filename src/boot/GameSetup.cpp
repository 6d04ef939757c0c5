#include "boot/GameSetup.hpp"

#include "platform/engine/EngineComponents.hpp"

namespace game {

void registerEverything() { engine::registerEngineComponents(); }

}  // namespace game
