#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/AnimationCaptureLayout.hpp"
#include "rendering/DisableButton.hpp"
#include "rendering/PPBlur.hpp"
#include "rendering/RenderingRegistration.hpp"
#include "rendering/ReplacementOverDraw.hpp"
#include "platform/engine/Camera.hpp"
#include "support/TestWorld.hpp"

namespace {

game::Picture checkerboard(int w, int h) {
    game::Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) p.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] = ((x / 2 + y / 2) % 2) ? 255 : 0;
    return p;
}

TEST(PPBlur, ZeroIterationsBringsTheDownsizedPictureStraightBack) {
    const game::Picture source = checkerboard(16, 8);
    game::PPBlur blur;
    blur.Iterations = 0;
    blur.DownResolution = 1;
    const game::Picture down = game::PPBlur::downsized(source, 1);
    EXPECT_EQ(down.width, 8);
    EXPECT_EQ(down.height, 4);
    EXPECT_EQ(blur.apply(source).rgba, game::PPBlur::stretched(down, 16, 8).rgba);
    blur.DownResolution = 0;
    EXPECT_EQ(blur.apply(source).rgba, source.rgba);  // nothing downsized, nothing blurred
}

TEST(PPBlur, EachIterationSoftensTheEdgesMore) {
    const game::Picture source = checkerboard(16, 16);
    game::PPBlur blur;
    blur.DownResolution = 0;
    // How sharp a picture is: the sum of the steps between neighbours along each row.
    auto sharpness = [](const game::Picture& p) {
        long sum = 0;
        for (std::size_t i = 4; i < p.rgba.size(); ++i) sum += std::abs(int(p.rgba[i]) - int(p.rgba[i - 4]));
        return sum;
    };
    blur.Iterations = 1;
    const long once = sharpness(blur.apply(source));
    blur.Iterations = 3;
    const long thrice = sharpness(blur.apply(source));
    EXPECT_LT(once, sharpness(source));
    EXPECT_LT(thrice, once);
}

TEST(AnimationCaptureLayout, OneSecondAtThirtyFramesIsSixBySixWithTheLastSixCellsClear) {
    const engine::AnimationCaptureLayout layout(1.0f, 30, 100, 100);
    EXPECT_EQ(layout.frames(), 30);
    EXPECT_EQ(layout.grid(), 6);
    EXPECT_EQ(layout.atlasWidth(), 600);
    EXPECT_EQ(layout.atlasHeight(), 600);
    EXPECT_EQ(layout.cellX(0), 0);
    EXPECT_EQ(layout.cellY(0), 0);
    EXPECT_EQ(layout.cellX(5), 500);
    EXPECT_EQ(layout.cellX(6), 0);
    EXPECT_EQ(layout.cellY(6), 100);
    // The last frame sits in the fifth row's last cell; the sixth row (six cells) stays clear.
    EXPECT_EQ(layout.cellX(29), 500);
    EXPECT_EQ(layout.cellY(29), 400);
    EXPECT_FLOAT_EQ(layout.timeOf(15), 0.5f);
    EXPECT_FALSE(layout.tooLarge());
}

TEST(AnimationCaptureLayout, NoFramesOrAGridTooSmallIsRefused) {
    const struct {
        float seconds;
        int fps, grid;
        const char* message;
    } cases[] = {{0.0f, 30, 0, "no frame"}, {0.02f, 30, 0, "no frame"}, {1.0f, 0, 0, "no frame"},
                 {1.0f, 30, 5, "cannot hold 30 frames"}, {-1.0f, 30, 0, "no frame"}};
    for (const auto& c : cases) {
        try {
            engine::AnimationCaptureLayout(c.seconds, c.fps, 100, 100, c.grid);
            ADD_FAILURE() << c.seconds << " s at " << c.fps << " fps on " << c.grid << " was laid out";
        } catch (const engine::CaptureLayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    EXPECT_TRUE(engine::AnimationCaptureLayout(10.0f, 30, 300, 300).tooLarge());  // 18 × 300 px a side
}

TEST(DisableButton, SwitchesItsOwnButtonAndDoesNothingWithoutOne) {
    testing_support::TestWorld w;
    game::registerRendering();
    w.scene("Buttons", R"({"objects": [
        {"name": "WithButton", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}, {"type": "DisableButton"}]},
        {"name": "Alone", "components": [{"type": "DisableButton"}]}]})");
    w.frames(1);
    auto& with = w.component<game::DisableButton>("WithButton");
    auto& button = w.component<engine::Button>("WithButton");
    with.OnDisableButton();
    EXPECT_FALSE(button.isInteractable());
    with.OnEnableButton();
    EXPECT_TRUE(button.isInteractable());
    auto& alone = w.component<game::DisableButton>("Alone");
    alone.OnDisableButton();
    alone.OnEnableButton();
    EXPECT_EQ(alone._Button.get(), nullptr);
    EXPECT_TRUE(button.isInteractable());
}

}  // namespace

namespace {

TEST(ReplacementViews, SwitchTheirCameraWhileEnabledAndDoNothingWithoutOne) {
    testing_support::TestWorld w;
    game::registerRendering();
    w.scene("Views", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "main": true}, {"type": "ReplacementOverDraw", "OverDrawColor": [1, 0, 0, 1]}]},
        {"name": "Depth", "components": [{"type": "Camera"}, {"type": "ReplacementDepth"}]},
        {"name": "NoCamera", "components": [{"type": "ReplacementDepth"}]}]})");
    w.frames(1);
    auto& cam = w.component<engine::Camera>("Cam");
    EXPECT_EQ(cam.debugView, engine::Camera::DebugView::Overdraw);
    EXPECT_EQ(cam.debugColor, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(w.component<engine::Camera>("Depth").debugView, engine::Camera::DebugView::Depth);
    w.component<game::ReplacementOverDraw>("Cam").setEnabled(false);
    EXPECT_EQ(cam.debugView, engine::Camera::DebugView::None);
    w.object("NoCamera").setActive(false);  // nothing of its own to switch, and no other camera changes
    EXPECT_EQ(w.component<engine::Camera>("Depth").debugView, engine::Camera::DebugView::Depth);
}

}  // namespace
