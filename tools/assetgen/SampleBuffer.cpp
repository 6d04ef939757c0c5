/*
 * Peak normalization in two passes: the first finds the largest magnitude, the second applies one
 * gain.
 */
#include "tools/assetgen/SampleBuffer.hpp"

#include <cmath>

namespace assetgen {

void SampleBuffer::normalize(float peak) {
    float loudest = 0;
    for (float s : samples_) loudest = std::fmax(loudest, std::fabs(s));
    if (loudest <= 0) return;
    const float gain = peak / loudest;
    for (float& s : samples_) s *= gain;
}

}  // namespace assetgen
