/*
 * Paints a shape by measuring its signed distance at pixel centres. draw() bounds the op on the
 * canvas, maps each pixel in that region back into the shape's coordinates, turns the distance
 * into coverage, multiplies in the clip masks and blends the paint. When the tile wraps, the
 * shifted copies are tested in the same pass and the nearest wins, so overlapping copies do not
 * blend twice.
 */
#include "tools/assetgen/Rasterizer.hpp"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {

Bounds canvasBounds(const DrawOp& op) {
    const Bounds local = op.shape.bounds();
    // The margin is in canvas pixels, with 1.5 spare for the soft edge: grow 2, stroke 4 and scale
    // 3 give (2 + 2) * 3 + 1.5 = 13.5.
    const float margin = (std::max(op.grow, 0.0f) + op.strokeWidth * 0.5f) * op.placement.scaleFactor() + 1.5f;
    Bounds out{1e9f, 1e9f, -1e9f, -1e9f};
    // A rotation can make any corner the extreme one, so all four are transformed.
    for (Vec2 corner : {Vec2{local.minX, local.minY}, Vec2{local.maxX, local.minY}, Vec2{local.minX, local.maxY},
                        Vec2{local.maxX, local.maxY}}) {
        const Vec2 p = op.placement.apply(corner);
        out.minX = std::min(out.minX, p.x);
        out.minY = std::min(out.minY, p.y);
        out.maxX = std::max(out.maxX, p.x);
        out.maxY = std::max(out.maxY, p.y);
    }
    return {out.minX - margin, out.minY - margin, out.maxX + margin, out.maxY + margin};
}

bool holds(const Bounds& b, Vec2 p) { return p.x >= b.minX && p.x <= b.maxX && p.y >= b.minY && p.y <= b.maxY; }

}  // namespace

// An edge through the pixel centre (distance 0) covers half; half a pixel inside covers it fully,
// half a pixel outside not at all.
float Rasterizer::coverage(float distancePixels) { return std::clamp(0.5f - distancePixels, 0.0f, 1.0f); }

void Rasterizer::draw(Image& image, const DrawOp& op, float wrapWidth) {
    const Bounds box = canvasBounds(op);
    // A placement scaled to nothing leaves no finite area to paint.
    if (!std::isfinite(box.minX) || !std::isfinite(box.maxX) || !std::isfinite(box.minY) || !std::isfinite(box.maxY)) return;
    const Affine toLocal = op.placement.inverse();
    const float scale = op.placement.scaleFactor();
    // Inverted once per draw, not per pixel; entry m belongs to op.clips[m].
    std::vector<Affine> clipToLocal;
    for (const Mask& m : op.clips) clipToLocal.push_back(m.placement.inverse());

    // A shape that already spans the whole tile repeats by its own nature; only smaller ones wrap.
    const bool wraps = wrapWidth > 0 && !(box.minX <= 0 && box.maxX >= wrapWidth);
    const int copies = wraps ? 3 : 1;
    const float offsets[3] = {0, wrapWidth, -wrapWidth};

    Bounds region = box;
    if (wraps) {
        // Spans all three copies: a box from -5 to 15 on a tile of 100 gives -105 to 115. The gaps
        // between copies are rejected per pixel by holds().
        region.minX = std::min(box.minX, box.minX - wrapWidth);
        region.maxX = std::max(box.maxX, box.maxX + wrapWidth);
    }
    // Clamps while still a float, since converting an out-of-range float to int is undefined.
    auto clampTo = [](float v, int high) { return static_cast<int>(std::clamp(v, 0.0f, static_cast<float>(high))); };
    const int x0 = clampTo(std::floor(region.minX), image.width() - 1);
    const int x1 = clampTo(std::ceil(region.maxX), image.width() - 1);
    const int y0 = clampTo(std::floor(region.minY), image.height() - 1);
    const int y1 = clampTo(std::ceil(region.maxY), image.height() - 1);
    // Clamping pulls a region that lies off the canvas onto its edge pixels, so such a region is
    // dropped here before they are scanned.
    if (region.maxX < 0 || region.maxY < 0 || region.minX > image.width() || region.minY > image.height()) return;

    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            float best = 1e9f;
            Vec2 bestCanvas;
            for (int k = 0; k < copies; ++k) {
                // The copy shifted right by offset covers this pixel where the original covers p - offset.
                const Vec2 p{x + 0.5f - offsets[k], y + 0.5f};
                if (!holds(box, p)) continue;
                float d = op.shape.distance(toLocal.apply(p));
                // A stroke turns the distance into a band around the outline: at width 4, d = -1
                // gives -1 (inside) and d = 3 gives 1 (outside). grow shifts the edge only when
                // there is no stroke.
                d = op.strokeWidth > 0 ? std::fabs(d) - op.strokeWidth * 0.5f : d - op.grow;
                if (d < best) {
                    best = d;
                    bestCanvas = p;
                }
            }
            // best is in the shape's units; scale converts it to the pixels coverage() expects.
            float cover = coverage(best * scale);
            for (size_t m = 0; m < op.clips.size() && cover > 0; ++m) {
                const Mask& mask = op.clips[m];
                // Masks are tested at the unshifted point of the winning copy, so clips wrap along
                // with their shape.
                cover *= coverage(mask.shape.distance(clipToLocal[m].apply(bestCanvas)) * mask.placement.scaleFactor());
            }
            if (cover <= 0) continue;
            image.blend(x, y, op.paint.at(toLocal.apply(bestCanvas)), cover);
        }
    }
}

}  // namespace assetgen
