/*
 * Checks picture blurring, the layout of captured animation frames, and the components that hand a
 * visual setting to a camera, button or sprite material. The blur and layout tests work on plain
 * values. The component tests register the rendering types, load a JSON scene into a fresh
 * TestWorld, run frames, and then read the result from the receiving camera, button or material.
 * Each of those scenes also holds an object whose component lacks the partner it acts on, so
 * loading and stepping must get through that case too.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/AnimationCaptureLayout.hpp"
#include "rendering/DisableButton.hpp"
#include "platform/engine/PictureBlur.hpp"
#include "rendering/PPBlur.hpp"
#include "rendering/RenderingRegistration.hpp"
#include "rendering/PPDepthNormals.hpp"
#include "rendering/ReplacementOverDraw.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/Camera.hpp"
#include "support/TestWorld.hpp"

namespace {

// Cells are two pixels a side, and all four channels, alpha included, are 0 or 255. Pixel (0,0) is
// 0, (2,0) is 255 and (2,2) is 0 again, which gives hard edges for a blur to soften.
engine::Picture checkerboard(int w, int h) {
    // Width is widened to size_t before the multiplication, so the byte count is not computed in
    // int.
    engine::Picture p{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) p.rgba[(static_cast<std::size_t>(y) * w + x) * 4 + c] = ((x / 2 + y / 2) % 2) ? 255 : 0;
    return p;
}

// Without iterations, apply must equal shrinking followed by stretching back to the source size,
// while softened stops at the small picture. A down resolution of 1 halves each side, so 16×8
// becomes 8×4.
TEST(PPBlur, ZeroIterationsBringsTheDownsizedPictureStraightBack) {
    const engine::Picture source = checkerboard(16, 8);
    const engine::Picture down = engine::PictureBlur::downsized(source, 1);
    EXPECT_EQ(down.width, 8);
    EXPECT_EQ(down.height, 4);
    EXPECT_EQ(engine::PictureBlur::apply(source, 0, 1).rgba, engine::PictureBlur::stretched(down, 16, 8).rgba);
    EXPECT_EQ(engine::PictureBlur::softened(source, 0, 1).rgba, down.rgba);
    EXPECT_EQ(engine::PictureBlur::apply(source, 0, 0).rgba, source.rgba);  // nothing downsized, nothing blurred
}

TEST(PPBlur, EachIterationSoftensTheEdgesMore) {
    const engine::Picture source = checkerboard(16, 16);
    // How sharp a picture is: the sum of the steps between neighbours along each row.
    auto sharpness = [](const engine::Picture& p) {
        long sum = 0;
        // Starting at 4 keeps i - 4 from wrapping below zero, and the distance of 4 bytes compares
        // the same channel of adjacent pixels. An unblurred 16-pixel row has 7 cell edges, so it
        // adds 7 × 255 × 4 = 7140. The walk is over the flat array, so the step from one row's end
        // to the next row's start counts as well.
        for (std::size_t i = 4; i < p.rgba.size(); ++i) sum += std::abs(int(p.rgba[i]) - int(p.rgba[i - 4]));
        return sum;
    };
    // A down resolution of 0 leaves the size alone, so a drop in sharpness can only come from the
    // iterations.
    const long once = sharpness(engine::PictureBlur::apply(source, 1, 0));
    const long thrice = sharpness(engine::PictureBlur::apply(source, 3, 0));
    EXPECT_LT(once, sharpness(source));
    EXPECT_LT(thrice, once);
}

TEST(PPBlur, HandsItsSettingsToItsCameraWhileEnabled) {
    testing_support::TestWorld w;
    game::registerRendering();
    w.scene("Blur", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "main": true}, {"type": "PPBlur", "Iterations": 3, "DownResolution": 2}]},
        {"name": "NoCamera", "components": [{"type": "PPBlur"}]}]})");
    w.frames(1);
    auto& cam = w.component<engine::Camera>("Cam");
    EXPECT_EQ(cam.effects.blur, (engine::CameraEffects::Blur{true, 3, 2}));
    auto& blur = w.component<game::PPBlur>("Cam");
    // Zero iterations must not be taken for switched off: the camera's blur stays on, with its
    // down resolution of 2 unchanged.
    blur.Iterations = 0;
    w.frames(1);
    EXPECT_EQ(cam.effects.blur, (engine::CameraEffects::Blur{true, 0, 2})) << "a change reaches the camera";
    blur.setEnabled(false);
    // Checked before another frame runs, because disabling must clear the camera's flag by itself.
    // The frame after it shows that nothing sets the flag again.
    EXPECT_FALSE(cam.effects.blur.on);
    w.frames(1);
    EXPECT_FALSE(cam.effects.blur.on) << "a disabled blur no longer hands anything over";
}

TEST(AnimationCaptureLayout, OneSecondAtThirtyFramesIsSixBySixWithTheLastSixCellsClear) {
    const engine::AnimationCaptureLayout layout(1.0f, 30, 100, 100);
    EXPECT_EQ(layout.frames(), 30);
    // The grid is the smallest square that holds every frame: 5 × 5 = 25 is too few for 30, so it
    // is 6 × 6 = 36, and 6 cells of 100 px make a side of 600.
    EXPECT_EQ(layout.grid(), 6);
    EXPECT_EQ(layout.atlasWidth(), 600);
    EXPECT_EQ(layout.atlasHeight(), 600);
    EXPECT_EQ(layout.cellX(0), 0);
    EXPECT_EQ(layout.cellY(0), 0);
    EXPECT_EQ(layout.cellX(5), 500);
    EXPECT_EQ(layout.cellX(6), 0);
    // Cells fill row by row from index 0, so frame 6 starts the second row.
    EXPECT_EQ(layout.cellY(6), 100);
    // The last frame sits in the fifth row's last cell; the sixth row (six cells) stays clear.
    EXPECT_EQ(layout.cellX(29), 500);
    EXPECT_EQ(layout.cellY(29), 400);
    EXPECT_FLOAT_EQ(layout.timeOf(15), 0.5f);
    EXPECT_FALSE(layout.tooLarge());
}

// The frame count is rounded down: 0.02 s at 30 fps is 0.6 of a frame, which counts as none. An
// explicit grid of 5 offers 25 cells and is refused for 30 frames.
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
            // Reached only if the constructor did not throw, so a layout that is wrongly accepted
            // fails here with its inputs.
            ADD_FAILURE() << c.seconds << " s at " << c.fps << " fps on " << c.grid << " was laid out";
        } catch (const engine::CaptureLayoutError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // An oversized atlas is reported by tooLarge() instead of being thrown. Ten seconds at 30 fps
    // is 300 frames; 17 × 17 = 289 falls short, so the grid is 18 and the side 5400 px.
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
    // The reference stays null after both calls, so the component must neither need a button nor
    // pick up the one on the other object.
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
    // No frame runs in between, so disabling must itself put the camera back to its normal view.
    EXPECT_EQ(cam.debugView, engine::Camera::DebugView::None);
    w.object("NoCamera").setActive(false);  // nothing of its own to switch, and no other camera changes
    EXPECT_EQ(w.component<engine::Camera>("Depth").debugView, engine::Camera::DebugView::Depth);
}

}  // namespace

namespace {

TEST(ReplacementViews, TheNormalsViewIsOnWhileEnabled) {
    testing_support::TestWorld w;
    game::registerRendering();
    w.scene("Views", R"({"objects": [
        {"name": "Cam", "components": [{"type": "Camera", "main": true}, {"type": "PPDepthNormals"}]},
        {"name": "NoCamera", "components": [{"type": "PPDepthNormals"}]}]})");
    w.frames(1);
    auto& cam = w.component<engine::Camera>("Cam");
    EXPECT_EQ(cam.debugView, engine::Camera::DebugView::Normals);
    w.component<game::PPDepthNormals>("Cam").setEnabled(false);
    EXPECT_EQ(cam.debugView, engine::Camera::DebugView::None);
}

TEST(OutlineTest, TheOutlineColourSwingsToItsTargetAndBackForEver) {
    testing_support::TestWorld w;
    game::registerRendering();
    w.scene("Outline", R"({"objects": [
        {"name": "Egg", "components": [{"type": "SpriteRenderer"}, {"type": "OutlineTest", "duration": 0.5, "targetColor": [1, 0.5, 0, 1]}]},
        {"name": "Bare", "components": [{"type": "OutlineTest"}]}]})");
    const engine::Material& material = w.component<engine::SpriteRenderer>("Egg").material;
    EXPECT_EQ(material.vector(engine::Material::kOutlineColor), nullptr) << "no outline before it starts";
    // Within a frame's share of a half-second swing.
    auto expectNear = [](const engine::Vec4& got, const engine::Vec4& want) {
        EXPECT_NEAR(got.x, want.x, 0.04);
        EXPECT_NEAR(got.y, want.y, 0.04);
        EXPECT_NEAR(got.z, want.z, 0.04);
        EXPECT_NEAR(got.w, want.w, 0.04);
    };
    // One pulse lasts a second: half a second to the target colour and half a second back to all
    // zeros. Three in a row show that the swing repeats and does not drift away from its timing.
    for (int pulse = 0; pulse < 3; ++pulse) {
        SCOPED_TRACE(pulse);
        w.seconds(0.5);
        const engine::Vec4* full = material.vector(engine::Material::kOutlineColor);
        ASSERT_NE(full, nullptr);
        expectNear(*full, {1, 0.5f, 0, 1});
        w.seconds(0.25);
        const engine::Vec4 half = *material.vector(engine::Material::kOutlineColor);
        // A quarter second into the way back, alpha must lie strictly between the ends, which
        // rules out a colour that jumps from one to the other. The bounds are wide so that the
        // shape of the swing is left open.
        EXPECT_GT(half.w, 0.05f);
        EXPECT_LT(half.w, 0.95f);
        w.seconds(0.25);
        expectNear(*material.vector(engine::Material::kOutlineColor), {});
    }
}

// The plane is (normal, d) with normal · point + d = 0, where the normal is the object's up
// direction. Turned 90 degrees, up is (-1, 0); at (1, 0) that gives d = -(-1 × 1) = 1, the second
// case.
TEST(ClippingPlane, HandsItsPlaneToTheSpriteItCuts) {
    const struct {
        const char* name;
        float x, y, rotation;
        engine::Vec4 plane;
    } cases[] = {
        {"level, half a unit up", 0, 0.5f, 0, {0, 1, 0, -0.5f}},
        {"turned a quarter left, a unit right", 1, 0, 90, {-1, 0, 0, 1}},
        {"upside down at the origin", 0, 0, 180, {0, -1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld w;
        game::registerRendering();
        w.scene("Clip", R"({"objects": [
            {"name": "Cut", "components": [{"type": "SpriteRenderer"}]},
            {"name": "Plane", "components": [{"type": "ClippingPlane", "mat": "@Cut:SpriteRenderer"}]},
            {"name": "Loose", "components": [{"type": "ClippingPlane"}]}]})");
        auto& plane = w.object("Plane").transform();
        plane.setPosition({c.x, c.y, 0});
        plane.setRotation(c.rotation);
        w.frames(1);
        const engine::Vec4* got = w.component<engine::SpriteRenderer>("Cut").material.vector(engine::Material::kPlane);
        ASSERT_NE(got, nullptr);
        EXPECT_NEAR(got->x, c.plane.x, 1e-5);
        EXPECT_NEAR(got->y, c.plane.y, 1e-5);
        EXPECT_NEAR(got->z, c.plane.z, 1e-5);
        EXPECT_NEAR(got->w, c.plane.w, 1e-5);
        plane.setPosition({c.x, c.y + 1, 0});
        w.frames(1);
        // Moving up by one lowers d by the normal's y: -0.5 becomes -1.5 when level, 1 stays 1 for
        // the quarter turn, and 0 becomes 1 upside down. The pointer from before the move is read
        // again, so the material has to update the stored vector in place.
        EXPECT_NEAR(got->w, c.plane.w - c.plane.y, 1e-5) << "the plane follows its object up a unit";
    }
}

}  // namespace
