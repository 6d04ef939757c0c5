#pragma once
#include "tools/assetgen/SampleBuffer.hpp"
#include "tools/assetgen/ToneRecipe.hpp"

namespace assetgen {

// Plays one note of a voice into a buffer: oscillator, envelope, pitch movement and filters.
class ToneRenderer {
public:
    // The note sounds from startSample, is held for gateSamples and then releases.
    static void play(SampleBuffer& out, const ToneRecipe& tone, double frequency, long startSample, long gateSamples,
                     float gain);
    // Samples a note occupies including its release.
    static long lengthOf(const ToneRecipe& tone, long gateSamples);

private:
    static float envelope(const ToneRecipe& tone, double t, double gateSeconds);
};

}  // namespace assetgen
