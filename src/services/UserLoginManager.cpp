#include "services/UserLoginManager.hpp"

#include "platform/engine/StaticRegistry.hpp"

namespace game {

void UserLoginManager::registerStatics() {
    engine::StaticRegistry::instance().bind("UserLoginManager._CompleteLogin_Flag", _CompleteLogin_Flag, false);
}

}  // namespace game
