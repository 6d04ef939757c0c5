/*
 * Blurs a picture on the CPU by shrinking it, averaging neighbouring pixels and stretching it
 * back. apply runs the whole chain, and softened stops before the stretch. Each step returns a new
 * picture and leaves its source untouched.
 */
#include "platform/engine/PictureBlur.hpp"

#include <algorithm>

namespace engine {
namespace {

// Coordinates outside the picture repeat its border pixels, so blurring does not darken the edges.
// The picture must not be empty.
std::uint8_t at(const Picture& p, int x, int y, int channel) {
    x = std::clamp(x, 0, p.width - 1);
    y = std::clamp(y, 0, p.height - 1);
    return p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4 + channel];
}

Picture sized(int width, int height) { return {width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 4)}; }

}  // namespace

Picture PictureBlur::downsized(const Picture& source, int halvings) {
    // The bounds keep the shift valid for an int, and each side stays at least 1 pixel. Width 5
    // halved once gives 2, whose columns read source columns 0 and 2.
    const int shift = std::clamp(halvings, 0, 30);
    Picture out = sized(std::max(1, source.width >> shift), std::max(1, source.height >> shift));
    // Each target pixel takes the source pixel at its scaled place (point sampling, as a copy does).
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<std::size_t>(y) * out.width + x) * 4 + c] =
                    at(source, x * source.width / out.width, y * source.height / out.height, c);
    return out;
}

Picture PictureBlur::blurred(const Picture& source) {
    Picture out = sized(source.width, source.height);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) sum += at(source, x + dx, y + dy, c);
                // Adding 4 rounds to the nearest value: a sum of 13 gives 1, a sum of 14 gives 2.
                out.rgba[(static_cast<std::size_t>(y) * source.width + x) * 4 + c] = static_cast<std::uint8_t>((sum + 4) / 9);
            }
    return out;
}

Picture PictureBlur::stretched(const Picture& source, int width, int height) {
    Picture out = sized(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c)
                out.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + c] = at(source, x * source.width / width, y * source.height / height, c);
    return out;
}

Picture PictureBlur::softened(const Picture& source, int iterations, int downResolution) {
    Picture picture = downsized(source, downResolution);
    for (int i = 0; i < iterations; ++i) picture = blurred(picture);
    return picture;
}

Picture PictureBlur::apply(const Picture& source, int iterations, int downResolution) {
    // An empty picture has no pixel for at to clamp to, so it goes back unchanged.
    if (source.width <= 0 || source.height <= 0) return source;
    return stretched(softened(source, iterations, downResolution), source.width, source.height);
}

}  // namespace engine
