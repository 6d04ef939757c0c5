#include "boot/GameSetup.hpp"

#include "audio/AudioManagers.hpp"
#include "battle/BattleDriver.hpp"
#include "battle/Player.hpp"
#include "frontend/FrontendFlow.hpp"
#include "opponents/Opponents.hpp"
#include "platform/engine/EngineComponents.hpp"
#include "services/Ads.hpp"
#include "services/ProgressScreens.hpp"
#include "state/StateRecords.hpp"

namespace game {

void registerEverything() {
    engine::registerEngineComponents();
    registerStateRecords();
    registerAudioManagers();
    registerBattleDriver();
    registerPlayer();
    registerFrontendFlow();
    registerOpponents();
    registerAds();
    registerProgressScreens();
}

}  // namespace game
