#pragma once
#include <array>
#include <optional>
#include <string>

namespace assetgen {

// Size and placement of one sprite as the game sees it.
struct SpriteInfo {
    std::string name;
    int width = 0;
    int height = 0;
    double pivotX = 0.5;  // share of the width from the left edge
    double pivotY = 0.5;  // share of the height from the top edge
    bool wrapX = false;   // tiles horizontally without a seam
    std::optional<std::array<int, 4>> slice;  // nine-slice borders: left, top, right, bottom
};

}  // namespace assetgen
