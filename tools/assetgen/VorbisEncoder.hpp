#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

// Writes mono float samples (-1..1) as an Ogg Vorbis file with libvorbis. The same samples give
// the same bytes, so an unchanged song is not written again.
class VorbisEncoder {
public:
    // quality: libvorbis's scale, -0.1 (smallest) to 1 (best).
    static std::vector<std::uint8_t> encode(const std::vector<float>& samples, int sampleRate, float quality);
};

}  // namespace assetgen
