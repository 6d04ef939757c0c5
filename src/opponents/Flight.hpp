#pragma once
#include <functional>
#include <optional>

#include "platform/engine/Math.hpp"
#include "platform/engine/Routine.hpp"

namespace engine {
class Component;
}  // namespace engine

namespace game {

// The opponents' straight flights: an authored speed scaled by one factor, and one velocity set
// after a wait of game time that nothing changes afterwards.
class Flight {
public:
    // Authored speeds of the straight flights are in quarter units.
    static constexpr float kSpeedScale = 0.25f;

    // Holds the object's body still: a reused copy would otherwise resume its last flight.
    static void hold(engine::Component& self);
    // Waits, then gives the body what `velocity` says at that moment; nothing when it says
    // nothing or there is no body. Run it as a routine of `self`.
    static engine::Routine waitThenFly(engine::Component& self, float wait,
                                       std::function<std::optional<engine::Vec2>()> velocity);
};

}  // namespace game
