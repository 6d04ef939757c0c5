#include "platform/sdl/QuadMesh.hpp"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Half the largest 32-bit product, so the rasteriser's added offsets cannot overflow either.
constexpr double kProductBudget = 1 << 30;
// A cell's pixels a side: its corners' products stay far inside 32 bits wherever it meets the screen.
constexpr float kLongestCellSide = 4096;
// A quad that would need more cells is hundreds of screens wide: it is not drawn.
constexpr int kMostCellsPerSide = 64;

struct Box {
    float minX, minY, maxX, maxY;
};

Box boxOf(const Vec2* points, std::size_t n) {
    Box b{points[0].x, points[0].y, points[0].x, points[0].y};
    for (std::size_t i = 1; i < n; ++i) {
        b.minX = std::min(b.minX, points[i].x), b.maxX = std::max(b.maxX, points[i].x);
        b.minY = std::min(b.minY, points[i].y), b.maxY = std::max(b.maxY, points[i].y);
    }
    return b;
}

bool meets(const Box& b, const SDL_FRect& clip) {
    return b.maxX >= clip.x && b.minX <= clip.x + clip.w && b.maxY >= clip.y && b.minY <= clip.y + clip.h;
}

// Exact at both ends, so a quad of one cell keeps its corners as they were.
Vec2 mix(Vec2 a, Vec2 b, float s) { return a * (1 - s) + b * s; }

Vec2 pointAt(const std::array<Vec2, 4>& q, float s, float t) { return mix(mix(q[0], q[1], s), mix(q[3], q[2], s), t); }

}  // namespace

int QuadMesh::cellsPerSide(const Quad& quad) {
    const Box pixels = boxOf(quad.corners.data(), 4), uv = boxOf(quad.uv.data(), 4);
    const double w = pixels.maxX - pixels.minX, h = pixels.maxY - pixels.minY;
    const double span = std::max({static_cast<double>(uv.maxX - uv.minX) * quad.texels.x,
                                  static_cast<double>(uv.maxY - uv.minY) * quad.texels.y, 1.0});
    // Half pixels: the doubled area of a triangle is at most the box's, four times over.
    const double product = 4 * w * h * span;
    int cells = static_cast<int>(std::ceil(std::max(w, h) / kLongestCellSide));
    cells = std::max({cells, static_cast<int>(std::cbrt(product / kProductBudget)), 1});
    while (cells <= kMostCellsPerSide && product / (static_cast<double>(cells) * cells * cells) > kProductBudget) ++cells;
    return cells <= kMostCellsPerSide ? cells : 0;
}

void QuadMesh::build(const Quad& quad, const SDL_FRect& clip, bool smallTriangles) {
    vertices_.clear();
    indices_.clear();
    for (const Vec2& c : quad.corners)
        if (!std::isfinite(c.x) || !std::isfinite(c.y)) return;
    if (!meets(boxOf(quad.corners.data(), 4), clip)) return;
    const int cells = smallTriangles ? cellsPerSide(quad) : 1;
    if (cells == 0) return;
    const int side = cells + 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            const float s = static_cast<float>(i) / cells, t = static_cast<float>(j) / cells;
            const Vec2 p = pointAt(quad.corners, s, t), uv = pointAt(quad.uv, s, t);
            vertices_.push_back({{p.x, p.y}, quad.color, {uv.x, uv.y}});
        }
    for (int j = 0; j < cells; ++j)
        for (int i = 0; i < cells; ++i) {
            const int corner[4] = {j * side + i, j * side + i + 1, (j + 1) * side + i + 1, (j + 1) * side + i};
            Vec2 points[4];
            for (int k = 0; k < 4; ++k) points[k] = {vertices_[corner[k]].position.x, vertices_[corner[k]].position.y};
            if (!meets(boxOf(points, 4), clip)) continue;
            for (const int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(corner[k]);
        }
}

}  // namespace engine
