#include "boot/GameSetup.hpp"

#include "audio/AudioRegistration.hpp"
#include "battle/PlayerRegistration.hpp"
#include "battle/SortieDriverRegistration.hpp"
#include "battle/SpecialItemRegistration.hpp"
#include "frontend/FrontendRegistration.hpp"
#include "opponents/OpponentsRegistration.hpp"
#include "platform/engine/EngineComponents.hpp"
#include "rendering/RenderingRegistration.hpp"
#include "services/ServicesRegistration.hpp"
#include "state/StateRegistration.hpp"

namespace game {

void registerEverything() {
    engine::registerEngineComponents();
    registerState();
    registerAudio();
    registerSortieDriver();
    registerPlayer();
    registerSpecialItems();
    registerFrontend();
    registerOpponents();
    registerServices();
    registerRendering();
}

}  // namespace game
