#pragma once
#include <functional>

#include "platform/services/AdResult.hpp"

namespace engine {
class Component;
}

namespace game {

// How a screen offers its rewarded video: when one is ready it is shown and reported as a
// rewarded ad start, and the result reaches the screen only while the screen's object still
// exists. False when no video was ready (the screen then shows its notice).
class RewardedVideo {
public:
    static bool show(engine::Component& screen, std::function<void(services::AdResult)> onResult);
};

}  // namespace game
