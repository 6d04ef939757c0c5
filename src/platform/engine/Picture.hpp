#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A picture of RGBA pixels, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4
};

}  // namespace engine
