#include "frontend/StageSelectManager.hpp"

#include "platform/engine/StaticRegistry.hpp"

namespace game {

void StageSelectManager::registerStatics() {
    engine::StaticRegistry::instance().bind("StageSelectManager._PlayGameStageNumber", _PlayGameStageNumber, 0);
}

}  // namespace game
