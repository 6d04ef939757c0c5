#pragma once
#include <cstdint>
#include <vector>

namespace assetgen {

// Writes 8-bit RGBA pictures as PNG files with libpng.
class PngEncoder {
public:
    // rgba holds width*height*4 bytes, rows top to bottom.
    static std::vector<std::uint8_t> encode(int width, int height, const std::vector<std::uint8_t>& rgba);
};

}  // namespace assetgen
