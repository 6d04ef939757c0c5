#pragma once
#include <cstdint>
#include <vector>

namespace assetgen_testing {

// Reads a PCM WAV file as written for the game; throws std::runtime_error on a malformed one.
class WavReader {
public:
    struct Sound {
        int channels = 0;
        int sampleRate = 0;
        int bitsPerSample = 0;
        std::vector<std::int16_t> samples;
    };

    static Sound decode(const std::vector<std::uint8_t>& file);
};

}  // namespace assetgen_testing
