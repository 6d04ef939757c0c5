#include "boot/GameSetup.hpp"

#include "platform/engine/EngineComponents.hpp"
#include "state/StateRecords.hpp"

namespace game {

void registerEverything() {
    engine::registerEngineComponents();
    registerStateRecords();
}

}  // namespace game
