/*
 * Checks the mapping between window pixels, with y growing downwards, and the 1920 × 1080
 * reference screen, with y growing upwards. One test runs over a table of window sizes with the
 * scale and bar widths worked out by hand; the others cover places on the bars, rectangles and a
 * window without size.
 */
#include <gtest/gtest.h>

#include "platform/sdl/Letterbox.hpp"

namespace {

using engine::Letterbox;
using engine::Vec2;

struct Fit {
    int width, height;
    float scale, offsetX, offsetY;
};

class LetterboxFit : public testing::TestWithParam<Fit> {};

TEST_P(LetterboxFit, ScreenFillsTheWindowWithBarsOnTheLongSide) {
    const Fit f = GetParam();
    const Letterbox box(f.width, f.height);
    EXPECT_FLOAT_EQ(box.scale(), f.scale);
    EXPECT_FLOAT_EQ(box.offsetX(), f.offsetX);
    EXPECT_FLOAT_EQ(box.offsetY(), f.offsetY);

    // The screen's corners: window top-left is the reference top-left (0, 1080).
    const Vec2 topLeft = box.toReference(f.offsetX, f.offsetY);
    EXPECT_NEAR(topLeft.x, 0, 1e-3);
    EXPECT_NEAR(topLeft.y, 1080, 1e-3);
    const Vec2 bottomRight = box.toReference(f.width - f.offsetX, f.height - f.offsetY);
    EXPECT_NEAR(bottomRight.x, 1920, 1e-3);
    EXPECT_NEAR(bottomRight.y, 0, 1e-3);

    // There and back.
    const Vec2 back = box.toReference(box.toWindow(Vec2{300, 200}).x, box.toWindow(Vec2{300, 200}).y);
    EXPECT_NEAR(back.x, 300, 1e-3);
    EXPECT_NEAR(back.y, 200, 1e-3);
}

// In the last case the width decides the scale: 800 / 1920 is about 0.417, the picture is 1080 ×
// 0.417 = 450 high, and the 350 left over makes two bars of 175.
INSTANTIATE_TEST_SUITE_P(WindowSizes, LetterboxFit,
                         testing::Values(Fit{1920, 1080, 1, 0, 0},       // the reference size
                                         Fit{960, 540, 0.5f, 0, 0},      // same shape, smaller
                                         Fit{1920, 1200, 1, 0, 60},      // taller: bars top and bottom
                                         Fit{2560, 1080, 1, 320, 0},     // wider: bars left and right
                                         Fit{800, 800, 800 / 1920.0f, 0, 175}));

TEST(Letterbox, APointOnABarLiesOutsideTheScreen) {
    // At scale 1 with bars of 320, window x 100 maps to -220 and 2500 to 2180: places on a bar are
    // not clamped to the screen's edge.
    const Letterbox box(2560, 1080);
    EXPECT_LT(box.toReference(100, 540).x, 0);
    EXPECT_GT(box.toReference(2500, 540).x, 1920);
}

TEST(Letterbox, ReferenceRectangleBecomesAWindowRectangleFromItsTopLeft) {
    const Letterbox box(960, 540);
    // The rectangle is given by two opposite corners, so it is 200 × 100 and halves to 100 × 50.
    // Its top edge is the larger y, 200, which lies 880 below the reference top and so 440 down
    // the window.
    const auto r = box.toWindow(engine::Rect{{100, 100}, {300, 200}});
    EXPECT_FLOAT_EQ(r.x, 50);
    EXPECT_FLOAT_EQ(r.y, (1080 - 200) / 2.0f);
    EXPECT_FLOAT_EQ(r.w, 100);
    EXPECT_FLOAT_EQ(r.h, 50);
}

TEST(Letterbox, ZeroSizedWindowDoesNotDivideByZero) {
    const Letterbox box(0, 0);
    EXPECT_GT(box.scale(), 0);
}

}  // namespace
