/*
 * Starts test videos by building an overlay object in the world. show() either posts a failure or
 * sets the shared videoOpen_ flag and hands it, with the callback, to a TestAdVideo, which clears
 * it on delivering the result. Nothing is ready until initialise() has accepted a game id.
 */
#include "platform/services/TestAdService.hpp"

#include <stdexcept>

#include "platform/engine/GameObject.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/TestAdVideo.hpp"

namespace services {

TestAdService::TestAdService(engine::World& world) : world_(world) {}

void TestAdService::initialise(const std::string& gameId, bool testMode) {
    if (gameId.empty()) {
        engine::Log::error("[Ads] no game id: the ad service stays as it was");
        return;
    }
    if (!testMode) engine::Log::warning("[Ads] this service has test videos only, game id " + gameId);
    initialised_ = true;
}

bool TestAdService::isReady(const std::string& placement) {
    return initialised_ && !*videoOpen_ && placement == kRewardedVideo;
}

void TestAdService::show(const std::string& placement, ResultCallback onResult) {
    if (!onResult) throw std::invalid_argument("TestAdService::show needs a result callback");
    if (!isReady(placement)) {
        world_.post([onResult = std::move(onResult)] { onResult(AdResult::Failed); });
        return;
    }
    *videoOpen_ = true;
    engine::GameObject& overlay = world_.createObject(kOverlayName);
    // Without this a scene load would take the overlay down before a button was pressed, and the
    // video would report failed.
    world_.keepAcrossScenes(overlay);
    overlay.add<TestAdVideo>(videoOpen_, std::move(onResult));
}

}  // namespace services
