/*
 * Renders a note sample by sample: pitch movement sets the phase step, the oscillator turns phase
 * into a value, then come the low-pass, the high-pass and the envelope with its gains. Phase and
 * filter states are local to one call, so notes do not affect each other's sound. The note lasts
 * for its gate plus the release.
 */
#include "tools/assetgen/ToneRenderer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Band-limits the jumps of square and saw waves so that high notes do not alias.
double polyBlep(double t, double dt) {
    // Here t is the phase since the jump and dt the phase per sample. The correction starts at -1
    // on the jump and reaches 0 one sample later; the branch below mirrors it, rising from 0 to +1
    // in the sample before.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Share of the remaining distance that a one-pole low-pass covers per sample: near 0 for low
// cutoffs, nearer 1 for high ones.
double onePoleFactor(double cutoff) { return 1.0 - std::exp(-kTwoPi * cutoff / SampleBuffer::kSampleRate); }

}  // namespace

long ToneRenderer::lengthOf(const ToneRecipe& tone, long gateSamples) {
    return gateSamples + static_cast<long>(std::ceil(tone.release * SampleBuffer::kSampleRate));
}

// Attack rises straight; decay and release fall on a curve that ends at exactly zero.
float ToneRenderer::envelope(const ToneRecipe& tone, double t, double gateSeconds) {
    // Level while the note is held. With sustain 0.7, halfway through the decay it is 0.7 + 0.3 *
    // 0.25 = 0.775.
    auto held = [&](double at) {
        if (at < tone.attack) return at / tone.attack;
        const double x = (at - tone.attack) / tone.decay;
        if (x >= 1) return static_cast<double>(tone.sustain);
        return tone.sustain + (1.0 - tone.sustain) * (1.0 - x) * (1.0 - x);
    };
    if (t < gateSeconds) return static_cast<float>(held(t));
    // The release starts from the level reached at the gate's end, not from sustain, so a note let
    // go during its attack does not jump.
    const double x = (t - gateSeconds) / tone.release;
    if (x >= 1) return 0.0f;
    return static_cast<float>(held(gateSeconds) * (1.0 - x) * (1.0 - x));
}

void ToneRenderer::play(SampleBuffer& out, const ToneRecipe& tone, double frequency, long startSample, long gateSamples,
                        float gain) {
    const double rate = SampleBuffer::kSampleRate;
    const double gateSeconds = static_cast<double>(gateSamples) / rate;
    // The floor of a millisecond avoids dividing by zero when the gate is empty.
    const double sweepSeconds = tone.sweepTime > 0 ? tone.sweepTime : std::max(gateSeconds, 1e-3);
    const long total = lengthOf(tone, gateSamples);

    // Pitch and filter factors are worked out only when they can change, which keeps long songs quick.
    const bool gliding = tone.sweep != 0 || tone.vibratoDepth > 0;
    const double highFactor = tone.highpass > 0 ? onePoleFactor(tone.highpass) : 0.0;
    double lowFactor = tone.lowpassFrom > 0 ? onePoleFactor(tone.lowpassFrom) : 0.0;
    const bool lowSweeps = tone.lowpassFrom > 0 && tone.lowpassTo != tone.lowpassFrom;
    // No real step has this value, so the first sample always works out the ratio; starting at 0
    // would skip the first arpeggio offset of a tone that does not glide.
    size_t arpStep = static_cast<size_t>(-1);
    double ratio = 1.0;

    double phase = 0;
    // Must not start at zero: the feedback of an all-zero register is zero, and the noise would
    // never change.
    std::uint16_t lfsr = 1;
    double noiseValue = 1;
    double low1 = 0, low2 = 0, highState = 0;
    for (long n = 0; n < total; ++n) {
        const double t = static_cast<double>(n) / rate;
        const size_t arpNow = tone.arpeggio.empty() ? 0 : static_cast<size_t>(t / tone.arpRate) % tone.arpeggio.size();
        // Glides move a little every 16 samples (a third of a millisecond), finer than an ear can tell.
        if ((gliding && n % 16 == 0) || arpNow != arpStep) {
            arpStep = arpNow;
            double semitones = tone.sweep * std::min(t / sweepSeconds, 1.0);
            if (!tone.arpeggio.empty()) semitones += tone.arpeggio[arpNow];
            if (tone.vibratoDepth > 0 && t > tone.vibratoDelay) {
                // Vibrato swells in over 0.15 seconds, and its sine starts at zero when the delay
                // ends, so the pitch does not jump.
                const double fadeIn = std::min((t - tone.vibratoDelay) / 0.15, 1.0);
                semitones += tone.vibratoDepth * fadeIn * std::sin(kTwoPi * tone.vibratoRate * (t - tone.vibratoDelay));
            }
            // Twelve semitones up double the frequency, twelve down halve it.
            ratio = std::exp2(semitones / 12.0);
        }
        const double cycles = frequency * ratio / rate;
        // At most half a cycle per sample, the highest pitch the rate can hold. This also keeps
        // the two polyBlep ranges apart and lets a single subtraction wrap the phase.
        const double step = std::min(cycles, 0.5);

        double v = 0;
        switch (tone.wave) {
            case ToneRecipe::Wave::Square: {
                v = phase < tone.duty ? 1.0 : -1.0;
                v += polyBlep(phase, step);
                // Phase since the falling edge, wrapped into the cycle: with duty 0.25, phase 0.4
                // gives 0.15 and phase 0.1 gives 0.85. The correction is subtracted because this
                // jump goes down.
                const double fall = phase >= tone.duty ? phase - tone.duty : phase + 1.0 - tone.duty;
                v -= polyBlep(fall, step);
                break;
            }
            case ToneRecipe::Wave::Saw:
                v = 2.0 * phase - 1.0 - polyBlep(phase, step);
                break;
            case ToneRecipe::Wave::Triangle:
                // Shifted by a quarter cycle to start at 0 like the sine: phase 0.25 gives 1,
                // phase 0.75 gives -1.
                v = 1.0 - 4.0 * std::fabs((phase < 0.75 ? phase + 0.25 : phase - 0.75) - 0.5);
                break;
            case ToneRecipe::Wave::Sine:
                v = std::sin(kTwoPi * phase);
                break;
            case ToneRecipe::Wave::Noise:
                v = noiseValue;
                break;
        }
        if (tone.wave == ToneRecipe::Wave::Noise) {
            // The noise "pitch" is how often a 15-bit shift register steps, as on old sound chips.
            phase += cycles;
            // A loop, since the uncapped noise rate can pass one cycle per sample and then needs
            // several register steps.
            while (phase >= 1.0) {
                const std::uint16_t bit = static_cast<std::uint16_t>((lfsr ^ (lfsr >> 1)) & 1u);
                lfsr = static_cast<std::uint16_t>((lfsr >> 1) | (bit << 14));
                noiseValue = (lfsr & 1u) ? 1.0 : -1.0;
                phase -= 1.0;
            }
        } else {
            phase += step;
            if (phase >= 1.0) phase -= 1.0;
        }

        if (tone.lowpassFrom > 0) {
            if (lowSweeps && n % 32 == 0) {
                // The cutoff moves by equal ratios and arrives at the end of the gate: from 4000
                // to 1000 Hz it passes 2000 halfway, then stays at 1000 through the release.
                const double x = std::min(t / std::max(gateSeconds, 1e-3), 1.0);
                lowFactor = onePoleFactor(tone.lowpassFrom * std::pow(static_cast<double>(tone.lowpassTo) / tone.lowpassFrom, x));
            }
            // Two equal stages in a row cut the highs more steeply than one would.
            low1 += lowFactor * (v - low1);
            low2 += lowFactor * (low1 - low2);
            v = low2;
        }
        if (tone.highpass > 0) {
            // Tracks the slow part of the signal and takes it away, which leaves the highs.
            highState += highFactor * (v - highState);
            v -= highState;
        }
        out.add(startSample + n, static_cast<float>(v * envelope(tone, t, gateSeconds) * tone.volume * gain));
    }
}

}  // namespace assetgen
