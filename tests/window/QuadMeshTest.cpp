/*
 * Checks how a quad becomes triangles, either whole as two of them or cut into a grid of cells
 * when the triangles must stay small. The helpers build quads and measure the finished mesh: one
 * computes the product that must fit 32 bits, another the area covered. Large quads are tested for
 * both at once, since smaller triangles are of no use if they leave holes. The rest covers the
 * choice of cell count, cells outside the clip, and quads that must give nothing at all.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "platform/sdl/QuadMesh.hpp"

namespace {

using engine::QuadMesh;
using engine::Vec2;

// The clip of every build here. The area checks repeat its 1280 × 720 as plain numbers, so both
// have to change together.
constexpr SDL_FRect kScreen{0, 0, 1280, 720};
constexpr SDL_Color kWhite{255, 255, 255, 255};

// Corners run bottom-left, bottom-right, top-right, top-left, with y growing downwards and the
// texture coordinates in the same order. Corners 0 and 2 are therefore opposite each other, which
// turned() relies on to find the middle.
QuadMesh::Quad box(float x, float y, float w, float h, Vec2 texels) {
    return {{Vec2{x, y + h}, Vec2{x + w, y + h}, Vec2{x + w, y}, Vec2{x, y}},
            {Vec2{0, 1}, Vec2{1, 1}, Vec2{1, 0}, Vec2{0, 0}}, kWhite, texels};
}

// The same box turned about its middle.
QuadMesh::Quad turned(QuadMesh::Quad q, float degrees) {
    const float r = degrees * 3.14159265f / 180, c = std::cos(r), s = std::sin(r);
    const Vec2 mid = (q.corners[0] + q.corners[2]) * 0.5f;
    for (Vec2& p : q.corners) {
        const Vec2 d = p - mid;
        p = mid + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
    }
    return q;
}

// What SDL's software rasteriser multiplies for a triangle, in half pixels and texels: its doubled
// area times its widest span of texels. It must stay inside 32 bits.
std::int64_t rasterProduct(const QuadMesh& mesh, std::size_t first, Vec2 texels) {
    const SDL_Vertex* v[3];
    for (int k = 0; k < 3; ++k) v[k] = &mesh.vertices()[mesh.indices()[first + k]];
    auto half = [](float f) { return static_cast<std::int64_t>(f) * 2; };
    const std::int64_t ax = half(v[1]->position.x) - half(v[0]->position.x), ay = half(v[1]->position.y) - half(v[0]->position.y);
    const std::int64_t bx = half(v[2]->position.x) - half(v[0]->position.x), by = half(v[2]->position.y) - half(v[0]->position.y);
    // Both factors are in half pixels, so a right triangle with sides 1076 and 540 gives 4 × 1076
    // × 540 = 2324160. Times a span of 1076 texels that is about 2.5 × 10^9, past the 32-bit limit
    // of 2147483647, which is why the sum is done in 64 bits.
    const std::int64_t area = std::llabs(ax * by - ay * bx);
    double spanX = 0, spanY = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // Texture coordinates run from 0 to 1 over the whole picture, so the difference is
            // scaled by the picture's size to get texels. The wider of the two directions counts.
            spanX = std::max(spanX, std::abs(v[i]->tex_coord.x - v[j]->tex_coord.x) * static_cast<double>(texels.x));
            spanY = std::max(spanY, std::abs(v[i]->tex_coord.y - v[j]->tex_coord.y) * static_cast<double>(texels.y));
        }
    return area * static_cast<std::int64_t>(std::ceil(std::max(spanX, spanY)));
}

// Half the cross product of two sides. The sign is dropped, so triangles of either winding add up,
// and any overlap would be counted twice.
double triangleArea(const QuadMesh& mesh, std::size_t first) {
    const auto& a = mesh.vertices()[mesh.indices()[first]].position;
    const auto& b = mesh.vertices()[mesh.indices()[first + 1]].position;
    const auto& c = mesh.vertices()[mesh.indices()[first + 2]].position;
    return std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2.0;
}

TEST(QuadMesh, WithoutTheLimitAQuadIsItsTwoTriangles) {
    QuadMesh mesh;
    // Runs from x = -0.5 to 1299.5, past the screen on both sides and off whole pixels, so the
    // exact comparison below also fails if a corner is trimmed to the clip or rounded.
    const auto q = box(-0.5f, 10, 1300, 700, {1076, 540});
    mesh.build(q, kScreen, false);
    ASSERT_EQ(mesh.vertices().size(), 4u);
    ASSERT_EQ(mesh.indices().size(), 6u);
    // Every corner exactly as given, with its texture coordinate, in both triangles.
    for (std::size_t k = 0; k < 4; ++k) {
        bool found = false;
        for (const SDL_Vertex& v : mesh.vertices())
            found |= v.position.x == q.corners[k].x && v.position.y == q.corners[k].y && v.tex_coord.x == q.uv[k].x &&
                     v.tex_coord.y == q.uv[k].y;
        EXPECT_TRUE(found) << "corner " << k;
    }
    EXPECT_NEAR(triangleArea(mesh, 0) + triangleArea(mesh, 3), 1300.0 * 700, 1);
}

struct NamedQuad {
    const char* name;
    QuadMesh::Quad quad;
};

void PrintTo(const NamedQuad& c, std::ostream* os) { *os << c.name; }
// gtest makes this part of the test's name, so each name in the tables must be unique within its
// suite and free of spaces and punctuation.
std::string nameOf(const testing::TestParamInfo<NamedQuad>& info) { return info.param.name; }

class QuadMeshLarge : public testing::TestWithParam<NamedQuad> {};

// Each triangle stays inside the rasteriser's 32 bits, and those drawn cover the visible part of
// the quad without a gap.
TEST_P(QuadMeshLarge, EveryTriangleFitsTheSoftwareRasteriser) {
    const QuadMesh::Quad& q = GetParam().quad;
    QuadMesh mesh;
    mesh.build(q, kScreen, true);
    ASSERT_FALSE(mesh.indices().empty());
    ASSERT_EQ(mesh.indices().size() % 6, 0u);
    double area = 0;
    for (std::size_t t = 0; t < mesh.indices().size(); t += 3) {
        // For an untextured quad the texel span is 0 and so is this product; there only the bound
        // on the coordinates below limits the triangles.
        EXPECT_LT(rasterProduct(mesh, t, q.texels), std::int64_t{std::numeric_limits<std::int32_t>::max()}) << "triangle " << t / 3;
        area += triangleArea(mesh, t);
        for (int k = 0; k < 3; ++k) {
            const auto& p = mesh.vertices()[mesh.indices()[t + k]].position;
            EXPECT_LT(std::abs(p.x), 16384) << "triangle " << t / 3;
            EXPECT_LT(std::abs(p.y), 16384) << "triangle " << t / 3;
        }
    }
    // Cells that reach over the screen's edge may add area outside it, so only a lower bound can
    // be checked. The 0.1 percent allows for rounding.
    EXPECT_GE(area, 1280.0 * 720 * 0.999) << "part of the screen is left uncovered";
}

// A quad added here has to cover the whole screen, as these do, because the area check counts on
// it.
INSTANTIATE_TEST_SUITE_P(
    Quads, QuadMeshLarge,
    testing::Values(NamedQuad{"FullScreenSky", box(0, 0, 1280, 720, {1076, 540})},
                    NamedQuad{"WiderThanTheScreen", box(-300, -100, 1900, 900, {2048, 1024})},
                    NamedQuad{"Turned", turned(box(-200, -200, 1700, 1100, {1076, 540}), 12)},
                    NamedQuad{"ZoomedFarIn", box(-50000, -40000, 100000, 80000, {1076, 540})},
                    NamedQuad{"UntexturedOverlay", box(-20000, -20000, 40000, 40000, {0, 0})}),
    nameOf);

TEST(QuadMesh, SmallQuadsStayWhole) {
    QuadMesh mesh;
    // 4 × 192 × 192 × 192 is about 28 million, far below 2^31, so there is nothing to gain from
    // cutting.
    mesh.build(box(100, 100, 192, 192, {192, 192}), kScreen, true);
    EXPECT_EQ(mesh.indices().size(), 6u);
    EXPECT_EQ(QuadMesh::cellsPerSide(box(100, 100, 192, 192, {192, 192})), 1);
    // About the size that overflowed: 4 × 1076 × 540 × 1075 is past 2^31.
    EXPECT_GT(QuadMesh::cellsPerSide(box(0, 0, 1076, 540, {1076, 540})), 1);
}

TEST(QuadMesh, CellsOutsideTheClipAreLeftOut) {
    QuadMesh mesh;
    // Five screens wide, reaching two screens to the left and two to the right.
    mesh.build(box(-2560, 0, 6400, 720, {4096, 512}), kScreen, true);
    double area = 0;
    for (std::size_t t = 0; t < mesh.indices().size(); t += 3) area += triangleArea(mesh, t);
    // At least the screen's 921600 must be covered. The upper bound, 3456000 of the quad's
    // 4608000, leaves room for whole cells that straddle the edge, but not for drawing everything.
    EXPECT_GE(area, 1280.0 * 720);
    EXPECT_LT(area, 6400.0 * 720 * 0.75);
}

// Too large to cut into few enough cells: left out where triangles must be small, drawn whole elsewhere.
TEST(QuadMesh, HundredsOfScreensWide) {
    const auto q = box(-1e6f, -1e6f, 2e6f, 2e6f, {1024, 1024});
    // 0 is the answer for a quad that cannot be cut finely enough, as distinct from 1, which means
    // it can stay whole.
    EXPECT_EQ(QuadMesh::cellsPerSide(q), 0);
    QuadMesh mesh;
    mesh.build(q, kScreen, true);
    EXPECT_TRUE(mesh.indices().empty());
    mesh.build(q, kScreen, false);
    EXPECT_EQ(mesh.indices().size(), 6u);
}

class QuadMeshNothing : public testing::TestWithParam<NamedQuad> {};

TEST_P(QuadMeshNothing, GivesNoTriangle) {
    for (const bool small : {false, true}) {
        QuadMesh mesh;
        mesh.build(box(0, 0, 10, 10, {1, 1}), kScreen, small);
        // Makes sure that the mesh holds something first; otherwise the empty result below could
        // not show that build() clears the previous quad.
        ASSERT_FALSE(mesh.indices().empty());
        mesh.build(GetParam().quad, kScreen, small);  // the same mesh: nothing of the last quad is kept
        EXPECT_TRUE(mesh.indices().empty()) << (small ? "small triangles" : "whole");
        EXPECT_TRUE(mesh.vertices().empty());
    }
}

// Spoils a single coordinate and leaves the other three corners finite, so one bad number has to
// be enough to drop the whole quad.
QuadMesh::Quad withCorner(QuadMesh::Quad q, float x) {
    q.corners[2].x = x;
    return q;
}

// The last two are sound quads that end at x = -100 and begin at y = 800, outside the clip. They
// must vanish in whole mode too, although that mode does not trim a quad that is partly visible.
INSTANTIATE_TEST_SUITE_P(
    Quads, QuadMeshNothing,
    testing::Values(NamedQuad{"NotANumber", withCorner(box(0, 0, 100, 100, {64, 64}), std::nanf(""))},
                    NamedQuad{"Infinite", withCorner(box(0, 0, 100, 100, {64, 64}), std::numeric_limits<float>::infinity())},
                    NamedQuad{"LeftOfTheScreen", box(-500, 0, 400, 400, {64, 64})},
                    NamedQuad{"BelowTheScreen", box(0, 800, 400, 400, {64, 64})}),
    nameOf);

}  // namespace
