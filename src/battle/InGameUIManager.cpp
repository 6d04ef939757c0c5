#include "battle/InGameUIManager.hpp"

#include "platform/engine/StaticRegistry.hpp"

namespace game {

void InGameUIManager::registerStatics() {
    auto& statics = engine::StaticRegistry::instance();
    statics.bind("InGameUIManager._PlayGameScore", _PlayGameScore, 0);
    statics.bind("InGameUIManager._PlayTime", _PlayTime, 0.0f);
    statics.bind("InGameUIManager._FixedPlayTime", _FixedPlayTime, 0.0f);
    statics.bind("InGameUIManager._LifeGage", _LifeGage, kStartLives);
    statics.bind("InGameUIManager._ActiveIngame_Flag", _ActiveIngame_Flag, true);
}

}  // namespace game
