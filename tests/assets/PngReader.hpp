#pragma once
#include <cstdint>
#include <vector>

namespace assetgen_testing {

// A strict PNG reader for 8-bit RGBA files: checks the signature, every chunk's CRC, the header
// fields, inflates the image data and undoes all five row filters. Throws std::runtime_error.
class PngReader {
public:
    struct Picture {
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> rgba;
    };

    static Picture decode(const std::vector<std::uint8_t>& file);
};

}  // namespace assetgen_testing
