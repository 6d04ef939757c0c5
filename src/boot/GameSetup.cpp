/*
 * Registers the engine's own component kinds first, then the battle's, then the rendering ones.
 */
#include "boot/GameSetup.hpp"

#include "battle/BattleRegistration.hpp"
#include "platform/engine/EngineComponents.hpp"
#include "rendering/RenderingRegistration.hpp"

namespace game {

void registerEverything() {
    engine::registerEngineComponents();
    registerBattle();
    registerRendering();
}

}  // namespace game
