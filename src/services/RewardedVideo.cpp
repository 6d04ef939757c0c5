/*
 * Starts a rewarded video for a screen and guards its callback with a handle to the screen's
 * object. A true return means only that the video was started; how it ended arrives later through
 * onResult.
 */
#include "services/RewardedVideo.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/AdService.hpp"
#include "platform/services/Analytics.hpp"

namespace game {

bool RewardedVideo::show(engine::Component& screen, std::function<void(services::AdResult)> onResult) {
    auto* ads = screen.world().service<services::AdService>();
    if (!ads || !ads->isReady(services::AdService::kRewardedVideo)) return false;
    engine::Handle self = screen.gameObject().handle();
    // Callers such as ShopAdsReword capture a bare this in onResult, so the handle is tested
    // before the call, not after.
    ads->show(services::AdService::kRewardedVideo, [self, onResult = std::move(onResult)](services::AdResult result) {
        if (self) onResult(result);
    });
    if (auto* analytics = screen.world().service<services::Analytics>()) analytics->adStart(true);
    return true;
}

}  // namespace game
