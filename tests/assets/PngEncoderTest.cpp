/*
 * Encodes a made-up picture with PngEncoder and decodes it with the tests' own reader, so the two
 * check each other. Other tests damage one bit of a file or pass pixels that do not fit the size,
 * and expect an exception.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "assets/PngReader.hpp"
#include "tools/assetgen/PngEncoder.hpp"

using assetgen::PngEncoder;
using assetgen_testing::PngReader;

namespace {

// Gradients, hard edges, noise and transparency, so that every row filter gets chosen somewhere.
std::vector<std::uint8_t> testPattern(int width, int height) {
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    std::uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps by definition, so the noise is the same on each run and
            // platform.
            noise = noise * 1103515245u + 12345u;
            std::uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<std::uint8_t>(x * 7 + y);
            p[1] = static_cast<std::uint8_t>((x / 5 + y / 3) % 2 ? 250 : 10);
            p[2] = static_cast<std::uint8_t>(y % 4 == 0 ? noise >> 24 : y * 3);
            // Noise fills every fourth row, taken from the top byte because the low bits of such a
            // generator repeat quickly.
            p[3] = static_cast<std::uint8_t>(x < width / 3 ? 0 : (x * 255) / std::max(width - 1, 1));
        }
    }
    return rgba;
}

}  // namespace

TEST(PngEncoder, RoundTripsThroughAStrictDecoder) {
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{1, 1}, Size{3, 7}, Size{64, 32}, Size{257, 19}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const std::vector<std::uint8_t> rgba = testPattern(size.width, size.height);
        const PngReader::Picture picture = PngReader::decode(PngEncoder::encode(size.width, size.height, rgba));
        EXPECT_EQ(picture.width, size.width);
        EXPECT_EQ(picture.height, size.height);
        EXPECT_EQ(picture.rgba, rgba);
    }
}

TEST(PngEncoder, ADamagedByteFailsItsChunkCheck) {
    std::vector<std::uint8_t> file = PngEncoder::encode(8, 8, testPattern(8, 8));
    // Flipping a bit in a chunk's type or data changes its CRC-32.
    file[file.size() / 2] ^= 0x40;
    EXPECT_THROW(PngReader::decode(file), std::runtime_error);
}

TEST(PngEncoder, RefusesPixelsThatDoNotMatchTheSize) {
    // 48 bytes, where 4 x 4 RGBA pixels need 64.
    EXPECT_THROW(PngEncoder::encode(4, 4, std::vector<std::uint8_t>(4 * 4 * 3)), std::invalid_argument);
    // No pixels do match a width of 0, so the size itself has to be refused.
    EXPECT_THROW(PngEncoder::encode(0, 4, {}), std::invalid_argument);
}
