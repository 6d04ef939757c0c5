#pragma once

namespace engine {

// An axis-aligned box around a shape, edges included.
struct Bounds {
    float minX, minY, maxX, maxY;
    bool overlaps(const Bounds& o) const {
        return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
    }
};

}  // namespace engine
