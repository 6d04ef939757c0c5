#pragma once
#include <cstdint>
#include <vector>

#include "assets/WavReader.hpp"

namespace assetgen_testing {

// Decodes an Ogg Vorbis file with libvorbisfile into 16-bit samples; throws std::runtime_error on
// a file it cannot read.
class OggReader {
public:
    static WavReader::Sound decode(const std::vector<std::uint8_t>& file);
};

}  // namespace assetgen_testing
