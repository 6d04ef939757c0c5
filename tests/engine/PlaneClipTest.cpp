/*
 * Clips a textured square with several planes and checks the corner count, the area and the
 * texture coordinates of what is left. A plane is four numbers, and the part whose distance to it
 * is zero or negative is kept.
 */
#include <gtest/gtest.h>

#include "platform/engine/PlaneClip.hpp"

using namespace engine;

namespace {

// A unit square from (0, 0) to (2, 2), its texture coordinates running 0 … 1 with it.
std::vector<PlaneClip::Vertex> square() {
    return {{{0, 0, 0}, {0, 0}}, {{2, 0, 0}, {1, 0}}, {{2, 2, 0}, {1, 1}}, {{0, 2, 0}, {0, 1}}};
}

// Sums the cross products of neighbouring corners, the last paired with the first, and halves
// them. Counterclockwise corners give a positive area, 4 for the whole square, and an empty
// polygon gives 0.
float area(const std::vector<PlaneClip::Vertex>& p) {
    float twice = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Vec3 a = p[i].position, b = p[(i + 1) % p.size()].position;
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2;
}

TEST(PlaneClipTest, KeepsThePartBehindThePlaneWithItsTextureCoordinates) {
    // The last plane is the line x + y = 3, which cuts a triangle with legs of 1 off the corner
    // (2, 2): 4 - 0.5 leaves 3.5, and two new corners replace one, making five.
    const struct {
        const char* name;
        Vec4 plane;
        std::size_t corners;
        float area;
    } cases[] = {
        {"up through the middle: the lower half stays", {0, 1, 0, -1}, 4, 2},
        {"down through the middle: the upper half stays", {0, -1, 0, 1}, 4, 2},
        {"above it all: everything stays", {0, 1, 0, -5}, 4, 4},
        {"below it all: nothing stays", {0, 1, 0, 5}, 0, 0},
        {"diagonal through two corners: a triangle", {0.70710678f, 0.70710678f, 0, -1.41421356f}, 3, 2},
        {"cutting off one corner: a pentagon", {0.70710678f, 0.70710678f, 0, -2.12132034f}, 5, 3.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto kept = PlaneClip::keepBehind(square(), c.plane);
        ASSERT_EQ(kept.size(), c.corners);
        EXPECT_NEAR(area(kept), c.area, 1e-4);
        for (const auto& v : kept) {
            EXPECT_LE(PlaneClip::distance(v.position, c.plane), 1e-5f);
            // The square maps its positions onto its texture as position / 2.
            EXPECT_NEAR(v.uv.x, v.position.x / 2, 1e-5);
            EXPECT_NEAR(v.uv.y, v.position.y / 2, 1e-5);
        }
    }
}

}  // namespace
