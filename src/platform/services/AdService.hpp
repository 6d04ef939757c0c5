#pragma once
#include <functional>
#include <string>

#include "platform/services/AdResult.hpp"

namespace services {

// A rewarded-video ad service. A show's result callback runs once, on the main thread in a later
// frame, after the video has closed; never inside show().
class AdService {
public:
    // The one placement the game shows.
    static constexpr const char* kRewardedVideo = "rewardedVideo";

    using ResultCallback = std::function<void(AdResult)>;
    virtual ~AdService() = default;

    // In test mode the service serves test videos.
    virtual void initialise(const std::string& gameId, bool testMode) = 0;
    // True when a video of the placement can be shown now.
    virtual bool isReady(const std::string& placement) = 0;
    virtual void show(const std::string& placement, ResultCallback onResult) = 0;
};

}  // namespace services
