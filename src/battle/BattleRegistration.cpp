/*
 * Registers the battle by calling eight registration functions in turn, state first. It has no
 * guard of its own, so repeated calls rely on each of those functions tolerating them.
 */
#include "battle/BattleRegistration.hpp"

#include "audio/AudioRegistration.hpp"
#include "battle/PlayerRegistration.hpp"
#include "battle/SortieDriverRegistration.hpp"
#include "battle/SpecialItemRegistration.hpp"
#include "frontend/FrontendRegistration.hpp"
#include "opponents/OpponentsRegistration.hpp"
#include "services/ServicesRegistration.hpp"
#include "state/StateRegistration.hpp"

namespace game {

void registerBattle() {
    registerState();
    registerAudio();
    registerSortieDriver();
    registerPlayer();
    registerSpecialItems();
    registerFrontend();
    registerOpponents();
    registerServices();
}

}  // namespace game
