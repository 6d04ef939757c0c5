#pragma once

namespace engine {

// Averages of the frame time (start to start, what the game is ticked with) and of the work
// in a frame (tick and drawing, without the wait for the next frame), logged every `frames`.
class FrameStats {
public:
    explicit FrameStats(int frames) : frames_(frames > 0 ? frames : 1) {}
    void add(float frameSeconds, float workSeconds);

private:
    int frames_;
    int count_ = 0;
    double frameSum_ = 0, workSum_ = 0, workMax_ = 0;
};

}  // namespace engine
