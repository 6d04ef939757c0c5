#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/Component.hpp"

namespace game {

// A stand-alone rewarded-video button target: ShowMovieAd plays a video when one is ready and a
// finished one pays kReward into "PossessionPtKey". That key is kept apart from the points the
// shop spends ("POSSESSION_PT") and nothing else reads it yet.
class AdsReword : public engine::Component {
public:
    static constexpr std::int32_t kReward = 100;

    std::string _PlacementID;
    bool _TestMode = true;

    // Initialises the world's ad service with this component's game id and test flag.
    void onCreate() override;
    void ShowMovieAd();
};

}  // namespace game
