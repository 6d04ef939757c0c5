#pragma once
#include <optional>
#include <string_view>

#include "platform/engine/Math.hpp"

namespace engine {
class World;
}

// Plays the battle the way a thumb and a finger would: it looks at what is on screen (the
// character, the enemies, their bullets, the pickups) and answers with touches only, a joystick
// thumb held on the left that steers toward the next target and away from bullets close ahead,
// and taps on the nearest enemy as often as the gauge allows.
class AutoplayBot {
public:
    static constexpr int kTapEvery = 12;  // frames between shots

    explicit AutoplayBot(engine::World& world) : world_(world) {}
    // The touches of one frame, reported before the frame is ticked.
    void act();

private:
    struct Seen {
        engine::Vec2 screen;
        float distance;
    };
    std::optional<engine::Vec2> playerOnScreen() const;
    // The nearest thing on screen whose tag starts with one of the prefixes.
    std::optional<Seen> nearest(engine::Vec2 from, std::initializer_list<std::string_view> prefixes) const;
    void steer(float knobOffsetY);

    engine::World& world_;
    bool thumbDown_ = false;
    long frame_ = 0;
};
