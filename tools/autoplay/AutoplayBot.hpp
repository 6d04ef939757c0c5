#pragma once
#include <optional>

#include "ScreenSight.hpp"
#include "platform/engine/Math.hpp"

namespace engine {
class World;
}

// Plays the battle the way a thumb and a finger would: it looks at the screen (the character,
// the enemies, their bullets, the pickups) and answers with touches only. The thumb holds the
// joystick on the left and takes the character to the height where, as far as the things on
// screen keep their course, nothing will run into it, reaching for pickups when that is safe;
// the finger taps where the most pressing target will be when the shot gets there.
class AutoplayBot {
public:
    static constexpr int kTapEvery = 10;  // frames between shots: the cool-down and a frame

    explicit AutoplayBot(engine::World& world) : world_(world), sight_(world) {}
    // The touches of one frame, reported before the frame is ticked.
    void act();
    // Lifts the thumb when the sortie is over, as a player does; a thumb left down would still
    // hold the next sortie's joystick.
    void letGo();

private:
    // The height to make for: the least danger, then the nearest to what is worth reaching.
    float safestHeight() const;
    // How hard the things on screen would hit the character on its way to `height`.
    float danger(float height) const;
    // Where a tap sends a shot that meets the most pressing target; none when nothing is ahead.
    std::optional<engine::Vec2> aim() const;
    void steer(float knobOffsetY);

    engine::World& world_;
    ScreenSight sight_;
    bool thumbDown_ = false;
    long frame_ = 0;
};
