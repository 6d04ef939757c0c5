#pragma once
#include <limits>
#include <memory>
#include <string>

#include "platform/services/AdService.hpp"

namespace engine {
class World;
}

namespace services {

// The window's ad service: every video is a test video drawn by the game itself. show() puts a
// full-screen overlay over everything (the root object "TestAdOverlay"): a dark backdrop that
// takes every touch, an animated "Video", the title "テスト広告" and a "Countdown" of the seconds
// left; after kSkipAfterSeconds a "SkipButton" ("スキップ") ends it as skipped, and once the video
// has run kVideoSeconds a "CloseButton" ("閉じる") ends it as finished. The overlay runs on
// unscaled time, so it plays while the game is paused, and stays through a scene load. The result
// arrives through the world's queue in the frame after the overlay has gone, exactly once.
class TestAdService : public AdService {
public:
    static constexpr double kVideoSeconds = 5;
    static constexpr double kSkipAfterSeconds = 2;
    // Above every canvas of the game.
    static constexpr int kSortOrder = std::numeric_limits<int>::max();
    static constexpr const char* kOverlayName = "TestAdOverlay";

    explicit TestAdService(engine::World& world);

    // Any game id but an empty one, which is logged and changes nothing; either test mode
    // serves test videos.
    void initialise(const std::string& gameId, bool testMode) override;
    // True once initialised, for "rewardedVideo" only, and not while a video is open.
    bool isReady(const std::string& placement) override;
    // A show that cannot start reports failed, also in a later frame.
    void show(const std::string& placement, ResultCallback onResult) override;

private:
    engine::World& world_;
    bool initialised_ = false;
    // Open from show() until the result has been delivered; shared with the overlay, which may
    // outlive this service.
    std::shared_ptr<bool> videoOpen_ = std::make_shared<bool>(false);
};

}  // namespace services
