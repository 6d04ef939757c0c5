#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Writes 8-bit RGBA pictures as PNG files (IHDR, one IDAT, IEND) on zlib.
class PngEncoder {
public:
    // rgba holds width*height*4 bytes, rows top to bottom.
    static std::vector<std::uint8_t> encode(int width, int height, const std::vector<std::uint8_t>& rgba);

private:
    static std::vector<std::uint8_t> filterRows(int width, int height, const std::vector<std::uint8_t>& rgba);
    static void appendChunk(std::vector<std::uint8_t>& out, const char type[4], const std::vector<std::uint8_t>& data);
};

}  // namespace assetgen
