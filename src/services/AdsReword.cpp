/*
 * Initialises the world's ad service on creation, then shows a rewarded video on request and turns
 * its result into points or a log line. The result handler is a free function that needs only the
 * world, not the component.
 */
#include "services/AdsReword.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/AdService.hpp"
#include "state/SaveData.hpp"

namespace game {
namespace {

// The reward goes to the save data, so it is paid even when the scene with the button has gone.
void takeResult(engine::World& world, services::AdResult result) {
    // Only a finished video pays; a skipped or failed one leaves the points unchanged.
    switch (result) {
        case services::AdResult::Finished:
            SaveData::of(world).adRewardPoints().add(AdsReword::kReward);
            engine::Log::info("視聴が完了して報酬を受け取りました。");
            break;
        case services::AdResult::Skipped:
            engine::Log::info("広告が途中でスキップされました");
            break;
        case services::AdResult::Failed:
            engine::Log::error("広告視聴でエラーが発生しました");
            break;
    }
}

}  // namespace

void AdsReword::onCreate() {
    auto* ads = world().service<services::AdService>();
    if (!ads) {
        engine::Log::error("AdsReword \"" + gameObject().path() + "\": no ad service to initialise");
        return;
    }
    ads->initialise(_PlacementID, _TestMode);
}

void AdsReword::ShowMovieAd() {
    auto* ads = world().service<services::AdService>();
    // Without a service or a ready video the press does nothing and logs nothing.
    if (!ads || !ads->isReady(services::AdService::kRewardedVideo)) return;
    engine::World& w = world();
    // Captures the world instead of `this`, because the result may arrive after this component is
    // gone.
    ads->show(services::AdService::kRewardedVideo, [&w](services::AdResult result) { takeResult(w, result); });
}

}  // namespace game
