/*
 * Works out how many frames a clip gives and how large a square grid of cells holds them, throwing
 * CaptureLayoutError for input that cannot be laid out.
 */
#include "platform/engine/AnimationCaptureLayout.hpp"

#include <cmath>
#include <string>

namespace engine {

AnimationCaptureLayout::AnimationCaptureLayout(float clipSeconds, int framesPerSecond, int cellWidth, int cellHeight, int grid)
    : clipSeconds_(clipSeconds), cellWidth_(cellWidth), cellHeight_(cellHeight) {
    // Written as a negation so that NaN is rejected too.
    if (!(clipSeconds > 0) || framesPerSecond <= 0) throw CaptureLayoutError("the clip gives no frame to capture");
    if (cellWidth <= 0 || cellHeight <= 0) throw CaptureLayoutError("a cell must be at least one pixel each way");
    // A partial last frame is dropped: 0.5 seconds at 25 frames per second is 12.5, which gives
    // 12.
    const double n = std::floor(static_cast<double>(clipSeconds) * framesPerSecond);
    if (n < 1) throw CaptureLayoutError("the clip gives no frame to capture");
    if (n > 65536) throw CaptureLayoutError("the clip gives " + std::to_string(static_cast<long>(n)) + " frames; at most 65536 fit an atlas");
    frames_ = static_cast<int>(n);
    // Zero or less asks for the smallest square that fits: 12 frames have a root of about 3.46, so
    // the grid is 4 and four cells stay empty.
    grid_ = grid > 0 ? grid : static_cast<int>(std::ceil(std::sqrt(n)));
    // Only a grid given by the caller can fail here, such as 3 for 12 frames; a larger one than
    // needed is accepted.
    if (static_cast<long>(grid_) * grid_ < frames_)
        throw CaptureLayoutError("a grid of " + std::to_string(grid_) + " × " + std::to_string(grid_) + " cannot hold " +
                                 std::to_string(frames_) + " frames");
}

}  // namespace engine
