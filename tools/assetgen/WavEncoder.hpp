#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

// Writes mono float samples (-1..1) as a 16-bit PCM WAV file with libsndfile.
class WavEncoder {
public:
    static std::vector<std::uint8_t> encode(const std::vector<float>& samples, int sampleRate);
};

}  // namespace assetgen
