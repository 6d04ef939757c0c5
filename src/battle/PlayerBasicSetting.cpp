#include "battle/PlayerBasicSetting.hpp"

#include "platform/engine/StaticRegistry.hpp"

namespace game {

void PlayerBasicSetting::registerStatics() {
    auto& statics = engine::StaticRegistry::instance();
    statics.bind("PlayerBasicSetting._PlayerDamageCount", _PlayerDamageCount, 0);
    statics.bind("PlayerBasicSetting._IgnorePlayerShot", _IgnorePlayerShot, true);
}

}  // namespace game
