#pragma once
#include <vector>

#include "tools/assetgen/Affine.hpp"
#include "tools/assetgen/Mask.hpp"
#include "tools/assetgen/Paint.hpp"
#include "tools/assetgen/Shape.hpp"

namespace assetgen {

// One shape painted onto a canvas. Widths are in the shape's own units, so they scale with it.
struct DrawOp {
    Shape shape;
    Affine placement;  // shape coordinates to canvas pixels
    Paint paint;
    float strokeWidth = 0;  // 0 fills the shape; otherwise a band this wide centred on its edge
    float grow = 0;         // widens the shape, for outlines drawn under the fill
    std::vector<Mask> clips;  // shown only where all of them cover
};

}  // namespace assetgen
