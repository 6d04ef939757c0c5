/*
 * Draws shapes into blank images and checks the alpha they leave, pixel by pixel or summed into an
 * area. The fill helper wraps a shape in an opaque white operation, and tests then change its
 * stroke, growth, placement, clip or paint. Rasterizer::draw works on the image in place, so two
 * draws into one image layer in call order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tools/assetgen/Image.hpp"
#include "tools/assetgen/Rasterizer.hpp"

using assetgen::Affine;
using assetgen::Color;
using assetgen::DrawOp;
using assetgen::Image;
using assetgen::Paint;
using assetgen::Rasterizer;
using assetgen::Shape;

namespace {

constexpr float kPi = 3.14159265f;

// White at full alpha makes a pixel's alpha equal its coverage, so the sum over an image is the
// shape's area in pixels.
DrawOp fill(Shape shape) { return DrawOp{std::move(shape), Affine{}, Paint::solid({1, 1, 1, 1}), 0, 0, {}}; }

float totalAlpha(const Image& image) {
    float sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) sum += image.pixel(x, y).a;
    return sum;
}

}  // namespace

TEST(Rasterizer, FilledCircleCoversItsInsideAndNothingBeyondTheEdge) {
    Image image(40, 40);
    Rasterizer::draw(image, fill(Shape::circle({20, 20}, 12)));
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            // Distance is measured from the pixel's centre, hence the half. A rim pixel at d = 12
            // expects 12.5 - 12 = 0.5.
            const float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
            const float a = image.pixel(x, y).a;
            // Inside and outside are exact; the one-pixel rim follows the distance to the edge.
            const float expected = d < 11.3f ? 1.0f : d > 12.7f ? 0.0f : std::clamp(12.5f - d, 0.0f, 1.0f);
            EXPECT_NEAR(a, expected, d < 11.3f || d > 12.7f ? 0.0f : 0.2f) << x << "," << y;
        }
    }
}

TEST(Rasterizer, CoveredAreaMatchesTheShapesArea) {
    struct Case {
        const char* name;
        DrawOp op;
        float area;
    };
    DrawOp ring = fill(Shape::circle({32, 32}, 20));
    ring.strokeWidth = 4;
    DrawOp grown = fill(Shape::box({20, 20}, {10, 10}, 0));
    grown.grow = 3;  // a 16 x 16 box with corners rounded by 3
    // The expected areas come from geometry. The ring runs from radius 18 to 22, and (484 - 324) *
    // pi equals 2 * pi * 20 * 4; the line adds two half-circle caps of radius 3 to its 40 x 6
    // body.
    const Case cases[] = {
        {"circle", fill(Shape::circle({32, 32}, 20)), kPi * 400},
        {"ellipse", fill(Shape::ellipse({32, 32}, 24, 10)), kPi * 240},
        {"pixel-aligned box", fill(Shape::box({10, 12}, {30, 20}, 0)), 600},
        {"rounded box", fill(Shape::box({10, 10}, {40, 30}, 8)), 1200 - (4 - kPi) * 64},
        {"triangle", fill(Shape::polygon({{8, 8}, {56, 8}, {8, 40}})), 48 * 32 / 2.0f},
        {"ring stroke", ring, 2 * kPi * 20 * 4},
        {"outline growth", grown, 256 - (4 - kPi) * 9},
        {"thick line", fill(Shape::polyline({{10, 32}, {50, 32}}, 6)), 40 * 6 + kPi * 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(64, 64);
        Rasterizer::draw(image, c.op);
        EXPECT_NEAR(totalAlpha(image), c.area, c.area * 0.015f);
    }
}

TEST(Rasterizer, PlacementScalesAndMovesTheShape) {
    Image image(64, 64);
    DrawOp op = fill(Shape::circle({0, 0}, 5));
    // The right-hand factor acts first: radius 5 becomes 12.5, then the centre moves to (32, 32).
    // Swapped, the centre would be scaled to (80, 80), outside the image.
    op.placement = Affine::translate({32, 32}) * Affine::scale(2.5f);
    Rasterizer::draw(image, op);
    EXPECT_NEAR(totalAlpha(image), kPi * 12.5f * 12.5f, 8.0f);
    EXPECT_FLOAT_EQ(image.pixel(32, 32).a, 1.0f);
    EXPECT_FLOAT_EQ(image.pixel(32, 46).a, 0.0f);
}

TEST(Rasterizer, WrappingTileBringsWhatCrossesOneSideBackOnTheOther) {
    Image wrapped(32, 16), shifted(32, 16);
    // The circle spans x 24 to 36, so with a wrap width of 32 its last four columns land on 0 to
    // 3.
    Rasterizer::draw(wrapped, fill(Shape::circle({30, 8}, 6)), 32);
    Rasterizer::draw(shifted, fill(Shape::circle({14, 8}, 6)));
    // The wrapped tile is the plain picture turned by half its width.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) EXPECT_FLOAT_EQ(wrapped.pixel(x, y).a, shifted.pixel((x + 16) % 32, y).a) << x << "," << y;
}

TEST(Rasterizer, ClipLimitsTheShapeToTheMask) {
    Image image(64, 64);
    DrawOp op = fill(Shape::box({0, 0}, {64, 64}, 0));
    op.clips.push_back({Shape::box({0, 0}, {64, 32}, 0), Affine{}});
    Rasterizer::draw(image, op);
    EXPECT_NEAR(totalAlpha(image), 64 * 32, 1.0f);
    EXPECT_FLOAT_EQ(image.pixel(10, 40).a, 0.0f);
}

TEST(Rasterizer, TranslucentLayersBlendSourceOver) {
    Image image(4, 4);
    DrawOp red = fill(Shape::box({0, 0}, {4, 4}, 0));
    red.paint = Paint::solid({1, 0, 0, 1});
    DrawOp blueHalf = red;
    blueHalf.paint = Paint::solid({0, 0, 1, 0.5f});
    // Red must go first: blue at 0.5 leaves half of it, so r = 1 * (1 - 0.5) = 0.5 and a = 0.5 + 1
    // * 0.5 = 1.
    Rasterizer::draw(image, red);
    Rasterizer::draw(image, blueHalf);
    const Color c = image.pixel(2, 2);
    EXPECT_NEAR(c.r, 0.5f, 1e-5);
    EXPECT_NEAR(c.b, 0.5f, 1e-5);
    EXPECT_NEAR(c.a, 1.0f, 1e-5);
}
