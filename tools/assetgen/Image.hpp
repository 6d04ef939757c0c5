#pragma once
#include <cstdint>
#include <vector>

#include "tools/assetgen/Color.hpp"

namespace assetgen {

// An RGBA canvas kept premultiplied in floats so that many translucent layers blend cleanly.
class Image {
public:
    Image(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // Source-over of colour c covering the pixel by coverage (0..1).
    void blend(int x, int y, const Color& c, float coverage);
    Color pixel(int x, int y) const;  // straight alpha
    // With tilesHorizontally the left and right edges count as neighbours, as they are on screen.
    std::vector<std::uint8_t> toRgba8(bool tilesHorizontally = false) const;

private:
    void bleedIntoTransparentRing(std::vector<std::uint8_t>& rgba, bool tilesHorizontally) const;

    int width_;
    int height_;
    std::vector<float> premultiplied_;
};

}  // namespace assetgen
