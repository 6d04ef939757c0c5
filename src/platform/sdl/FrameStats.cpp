/*
 * Sums frame and work times until the set number of frames is reached, logs one line and starts
 * again from zero, so a line covers only its own frames.
 */
#include "platform/sdl/FrameStats.hpp"

#include <algorithm>
#include <cstdio>

#include "platform/engine/Log.hpp"

namespace engine {

void FrameStats::add(float frameSeconds, float workSeconds) {
    frameSum_ += frameSeconds;
    workSum_ += workSeconds;
    workMax_ = std::max<double>(workMax_, workSeconds);
    if (++count_ < frames_) return;
    // Seconds become milliseconds: 60 frames summing to 1.2 s give 20 ms, logged as 50 fps.
    const double frameMs = frameSum_ / count_ * 1000, workMs = workSum_ / count_ * 1000;
    char line[160];
    std::snprintf(line, sizeof line, "[Stats] %d frames: average frame %.2f ms (%.1f fps), work %.2f ms (longest %.2f ms)",
                  count_, frameMs, frameMs > 0 ? 1000 / frameMs : 0.0, workMs, workMax_ * 1000);
    Log::info(line);
    count_ = 0;
    frameSum_ = workSum_ = workMax_ = 0;
}

}  // namespace engine
