#pragma once
#include "tools/assetgen/DrawOp.hpp"
#include "tools/assetgen/Image.hpp"

namespace assetgen {

// Paints draw ops with one-pixel anti-aliased edges taken from the shapes' signed distances.
class Rasterizer {
public:
    // With wrapWidth > 0 the canvas is a horizontal tile: what crosses one side comes back on the
    // other, so copies of the tile join without a seam.
    static void draw(Image& image, const DrawOp& op, float wrapWidth = 0);

    // How much of a pixel a signed distance in pixels covers.
    static float coverage(float distancePixels);
};

}  // namespace assetgen
