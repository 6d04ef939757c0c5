/*
 * Blends colours into a float canvas and exports it as straight-alpha bytes. blend() stores colour
 * already multiplied by alpha, pixel() divides it out again, and toRgba8() rounds the result and
 * then gives invisible neighbours of visible pixels a colour.
 */
#include "tools/assetgen/Image.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

Image::Image(int width, int height)
    : width_(width), height_(height), premultiplied_(static_cast<size_t>(width) * height * 4, 0.0f) {}

// Coordinates are not checked, so the caller must keep x and y inside the canvas. Half-covering
// opaque red over opaque blue gives 0.5, 0, 0.5 with alpha 1.
void Image::blend(int x, int y, const Color& c, float coverage) {
    const float alpha = std::clamp(c.a * coverage, 0.0f, 1.0f);
    if (alpha <= 0) return;
    float* p = &premultiplied_[(static_cast<size_t>(y) * width_ + x) * 4];
    const float keep = 1.0f - alpha;
    p[0] = c.r * alpha + p[0] * keep;
    p[1] = c.g * alpha + p[1] * keep;
    p[2] = c.b * alpha + p[2] * keep;
    p[3] = alpha + p[3] * keep;
}

Color Image::pixel(int x, int y) const {
    const float* p = &premultiplied_[(static_cast<size_t>(y) * width_ + x) * 4];
    // Avoids dividing by zero where nothing was painted.
    if (p[3] <= 0) return {0, 0, 0, 0};
    return {p[0] / p[3], p[1] / p[3], p[2] / p[3], p[3]};
}

std::vector<std::uint8_t> Image::toRgba8(bool tilesHorizontally) const {
    std::vector<std::uint8_t> out(premultiplied_.size());
    auto toByte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const Color c = pixel(x, y);
            const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
            out[i + 3] = toByte(c.a);
            // Alpha that rounds to 0, such as 0.001, leaves the colour black for now, so the pixel
            // counts as invisible in the step below.
            if (out[i + 3] == 0) continue;
            out[i] = toByte(c.r);
            out[i + 1] = toByte(c.g);
            out[i + 2] = toByte(c.b);
        }
    }
    bleedIntoTransparentRing(out, tilesHorizontally);
    return out;
}

// A filtering renderer mixes the colour of invisible neighbours into edge pixels; giving the ring
// of invisible pixels around a shape the shape's own colour keeps dark fringes away.
void Image::bleedIntoTransparentRing(std::vector<std::uint8_t>& rgba, bool tilesHorizontally) const {
    // Reading from a copy keeps the fill one pixel wide; otherwise freshly coloured pixels would
    // pass their colour along.
    const std::vector<std::uint8_t> source = rgba;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            const size_t i = (static_cast<size_t>(y) * width_ + x) * 4;
            if (source[i + 3] != 0) continue;
            int sum[3] = {0, 0, 0}, weight = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int ny = y + dy;
                    int nx = x + dx;
                    // The width is added first because -1 % width is -1 in C++.
                    if (tilesHorizontally) nx = (nx + width_) % width_;
                    if (nx < 0 || ny < 0 || nx >= width_ || ny >= height_) continue;
                    const size_t n = (static_cast<size_t>(ny) * width_ + nx) * 4;
                    const int w = source[n + 3];
                    // Weighting by alpha lets solid neighbours count for more than faint ones.
                    // Eight neighbours at 255 * 255 reach 520200, well within int.
                    for (int k = 0; k < 3; ++k) sum[k] += source[n + k] * w;
                    weight += w;
                }
            }
            if (weight == 0) continue;
            for (int k = 0; k < 3; ++k) rgba[i + k] = static_cast<std::uint8_t>(sum[k] / weight);
        }
    }
}

}  // namespace assetgen
