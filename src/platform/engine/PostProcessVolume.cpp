#include "platform/engine/PostProcessVolume.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
// Focused a quarter of the way to the picture (or nearer) blurs it fully.
constexpr float kFullBlurDefocus = 1 / (PostProcessVolume::kPictureDistance / 4) - 1 / PostProcessVolume::kPictureDistance;
constexpr float kNearestFocus = 0.01f;
}  // namespace

float PostProcessVolume::defocus() const {
    const float focus = std::max(depthOfField.focusDistance, kNearestFocus);
    return std::clamp(std::abs(1 / focus - 1 / kPictureDistance) / kFullBlurDefocus, 0.0f, 1.0f);
}

}  // namespace engine
