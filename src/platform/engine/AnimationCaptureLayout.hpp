#pragma once
#include <stdexcept>

#include "platform/engine/Math.hpp"

namespace engine {

// A capture that cannot be laid out: no frame to take, or a grid too small for them.
class CaptureLayoutError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Where the frames of a captured clip go in its atlas: frames = clip length × frames per second
// (truncated), on a square grid of ceil(√frames) cells a side unless one is given, filled from the
// top-left cell rightwards and then one row down.
class AnimationCaptureLayout {
public:
    // Larger atlases are still made; the caller warns that some devices cannot load them.
    static constexpr int kLargestSide = 4096;

    // Throws CaptureLayoutError for zero frames or a grid with fewer cells than frames.
    AnimationCaptureLayout(float clipSeconds, int framesPerSecond, int cellWidth, int cellHeight, int grid = 0);

    int frames() const { return frames_; }
    int grid() const { return grid_; }
    int atlasWidth() const { return cellWidth_ * grid_; }
    int atlasHeight() const { return cellHeight_ * grid_; }
    bool tooLarge() const { return atlasWidth() > kLargestSide || atlasHeight() > kLargestSide; }
    // The clip time frame i is posed at.
    float timeOf(int frame) const { return static_cast<float>(frame) / static_cast<float>(frames_) * clipSeconds_; }
    // The top-left pixel of frame i's cell, rows counted from the top of the atlas.
    int cellX(int frame) const { return (frame % grid_) * cellWidth_; }
    int cellY(int frame) const { return (frame / grid_) * cellHeight_; }

private:
    float clipSeconds_;
    int cellWidth_, cellHeight_;
    int frames_;
    int grid_;
};

}  // namespace engine
