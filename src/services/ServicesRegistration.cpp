#include "services/ServicesRegistration.hpp"

#include "platform/engine/ComponentRegistry.hpp"
#include "services/AdsReword.hpp"
#include "services/UserLoginManager.hpp"

namespace game {

void registerServices() {
    engine::ComponentRegistry::instance()
        .add<AdsReword>("AdsReword")
        .field("_PlacementID", &AdsReword::_PlacementID)
        .field("_TestMode", &AdsReword::_TestMode)
        .op("ShowMovieAd", &AdsReword::ShowMovieAd);
    UserLoginManager::registerType();
}

}  // namespace game
