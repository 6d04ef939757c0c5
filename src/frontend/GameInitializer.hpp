#pragma once
#include <optional>
#include <string>

#include "platform/engine/Component.hpp"

namespace game {

// Start-up of the process, run when the first scene wakes: the log, the frame rate, the ad
// service, the two volume categories from the stored steps, and the game-start event.
class GameInitializer : public engine::Component {
public:
    static constexpr int kStartVolumeStep = 5;

    std::string _PlacementID;
    bool devBuildFlag = true;

    void onCreate() override;
    void InitializeAudioLevel();

    // Volume of a stored step 0…5 (0.0, 0.2, … 1.0); nothing for a step outside.
    static std::optional<float> volumeOfStep(int step);
};

}  // namespace game
