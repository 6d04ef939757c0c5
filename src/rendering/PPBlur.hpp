#pragma once
#include <cstdint>
#include <vector>

#include "platform/engine/Component.hpp"

namespace game {

// A picture of RGBA pixels, rows from the top.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width × height × 4
};

// A camera effect: the picture is downsized (halved DownResolution times), blurred Iterations
// times, and stretched back to the screen's size; with 0 iterations the downsized picture goes
// straight back.
class PPBlur : public engine::Component {
public:
    std::int32_t Iterations = 1;
    std::int32_t DownResolution = 1;

    Picture apply(const Picture& source) const;

    // The steps, for the renderer and the tests.
    static Picture downsized(const Picture& source, int halvings);
    static Picture blurred(const Picture& source);
    static Picture stretched(const Picture& source, int width, int height);
};

}  // namespace game
