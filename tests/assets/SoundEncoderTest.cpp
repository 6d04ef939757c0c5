/*
 * Encodes a generated sound to WAV or Ogg Vorbis, decodes it with the test readers and compares
 * the result with the input. WAV is compared sample by sample; Vorbis is lossy, so it is judged by
 * exact length, signal over error and file size. Both readers return the same Sound type with
 * 16-bit samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "assets/OggReader.hpp"
#include "assets/WavReader.hpp"
#include "tools/assetgen/VorbisEncoder.hpp"
#include "tools/assetgen/WavEncoder.hpp"

using assetgen::VorbisEncoder;
using assetgen::WavEncoder;
using assetgen_testing::OggReader;
using assetgen_testing::WavReader;

namespace {

constexpr int kRate = 44100;

// A falling chord with a little noise: something like what the synths make.
std::vector<float> testSound(std::size_t count) {
    std::vector<float> s(count);
    std::uint32_t noise = 99;
    for (std::size_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // The fixed seed and unsigned wrap-around give the same noise on every call. The top 16
        // bits map to -1 up to just under 1, so with the tones the sound stays within 0.82 and
        // does not clip.
        noise = noise * 1103515245u + 12345u;
        s[i] = std::exp(-2 * t) * (0.5f * std::sin(2 * 3.14159265f * 440 * t) + 0.3f * std::sin(2 * 3.14159265f * 660 * t)) +
               0.02f * (static_cast<float>(noise >> 16) / 32768.0f - 1);
    }
    return s;
}

// How far the decoded sound stays from the original, in dB of signal over error.
double signalOverError(const std::vector<float>& original, const std::vector<std::int16_t>& decoded) {
    double signal = 0, error = 0;
    // Runs over the original's length, so the caller must first make sure that the decoded sound
    // is as long.
    for (std::size_t i = 0; i < original.size(); ++i) {
        signal += original[i] * original[i];
        const double d = original[i] - decoded[i] / 32767.0;
        error += d * d;
    }
    // A ratio of energies, so 12 dB means the error holds about a sixteenth of the signal's
    // energy.
    return 10 * std::log10(signal / error);
}

}  // namespace

TEST(WavEncoder, WritesPlain16BitPcmThatReadsBackToTheSamples) {
    std::vector<float> samples = testSound(1000);
    samples[10] = 1.7f;  // louder than full scale: held at the top, not wrapped round
    samples[11] = -3;
    const WavReader::Sound sound = WavReader::decode(WavEncoder::encode(samples, kRate));
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, kRate);
    ASSERT_EQ(sound.samples.size(), samples.size());
    EXPECT_GE(sound.samples[10], 32766);
    EXPECT_LE(sound.samples[11], -32767);
    for (std::size_t i = 0; i < samples.size(); ++i)
        if (i != 10 && i != 11) {
            EXPECT_NEAR(sound.samples[i], samples[i] * 32767, 2) << i;  // libsndfile rounds its own way
        }
}

TEST(VorbisEncoder, KeepsTheLengthAndTheSoundAndSavesMostOfTheBytes) {
    // A single sample, a short sound and 132317 samples, none of them a round block length, so
    // padding left at the end would show.
    for (const std::size_t count : {std::size_t{1}, std::size_t{5000}, std::size_t{kRate * 3 + 17}}) {
        SCOPED_TRACE(count);
        const std::vector<float> samples = testSound(count);
        const std::vector<std::uint8_t> file = VorbisEncoder::encode(samples, kRate, 0.1f);
        const WavReader::Sound sound = OggReader::decode(file);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.sampleRate, kRate);
        ASSERT_EQ(sound.samples.size(), count) << "not a sample more or less, so loops stay in time";
        if (count > 4096) {
            EXPECT_GT(signalOverError(samples, sound.samples), 12.0);
        }
        // Only the longest sound is checked, as headers weigh too much in short files. Its limit
        // is 52926 bytes against 264634 bytes of 16-bit samples.
        if (count > kRate) {
            EXPECT_LT(file.size(), count * 2 / 5) << "well under the WAV's two bytes a sample";
        }
    }
}

TEST(VorbisEncoder, SameSamplesGiveTheSameBytes) {
    const std::vector<float> samples = testSound(20000);
    // Compares whole files, headers included, so anything random or time-based in the stream would
    // fail here.
    EXPECT_EQ(VorbisEncoder::encode(samples, kRate, 0.1f), VorbisEncoder::encode(samples, kRate, 0.1f));
}

TEST(VorbisEncoder, RefusesAQualityOutOfRange) {
    EXPECT_THROW(VorbisEncoder::encode(testSound(100), kRate, 3.0f), std::invalid_argument);
}
