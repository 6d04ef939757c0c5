#pragma once

namespace engine {

class Time;

// Runs every tween of a world; advanced once a frame after the routines.
class TweenManager {
public:
    void advance(const Time& time);
};

}  // namespace engine
