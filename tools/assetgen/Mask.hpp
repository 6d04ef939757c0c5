#pragma once
#include "tools/assetgen/Affine.hpp"
#include "tools/assetgen/Shape.hpp"

namespace assetgen {

// A shape that limits where a draw op shows.
struct Mask {
    Shape shape;
    Affine placement;
};

}  // namespace assetgen
