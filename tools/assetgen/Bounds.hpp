#pragma once

namespace assetgen {

// An axis-aligned box in some coordinate system.
struct Bounds {
    float minX, minY, maxX, maxY;
};

}  // namespace assetgen
