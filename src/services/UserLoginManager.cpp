#include "services/UserLoginManager.hpp"

#include "platform/engine/StaticRegistry.hpp"

namespace game {

void UserLoginManager::registerStatics() {
    auto& statics = engine::StaticRegistry::instance();
    if (!statics.has("UserLoginManager._CompleteLogin_Flag"))
        statics.bind("UserLoginManager._CompleteLogin_Flag", _CompleteLogin_Flag);
}

}  // namespace game
