/*
 * Draws small scenes in a real renderer, reads the picture back and probes pixels to check camera
 * effects, normals view, outline, clipping plane and camera fitting. Each test loads a scene from
 * JSON, changes components in the running world, then takes a shot. Probes use reference
 * coordinates, 1920 by 1080 with y counted upwards from the bottom, so 960, 540 is the middle.
 * With the camera as most scenes leave it a world unit is 200 reference pixels: an object at x =
 * -2 is centred at 960 - 400. Component changes show only in a shot taken after them.
 */
#include <cmath>
#include <memory>
#include <string>

#include "boot/GameSetup.hpp"
#include "opponents/PP.hpp"
#include "opponents/PostProcessCamera.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/PictureBlur.hpp"
#include "platform/engine/PostProcessVolume.hpp"
#include "rendering/PPBlur.hpp"
#include "rendering/PPDepthNormals.hpp"
#include "window/SdlRendererFixture.hpp"

namespace {

using window_tests::near;
using window_tests::Rgb;

// Lets a unique_ptr own an SDL surface, so a shot is released also when an ASSERT leaves the test
// early.
struct FreeSurface {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Shot = std::unique_ptr<SDL_Surface, FreeSurface>;

// Every channel must pass, so these two mean near white and near black, not merely a bright or dim
// colour.
bool light(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool dark(Rgb c) { return c.r < 55 && c.g < 55 && c.b < 55; }
// Whatever is neither near white nor near black counts, strong colours included: the blue #2040FF
// is "grey" here. Rows with coloured sprites must therefore be kept out of a grey count.
bool grey(Rgb c) { return !light(c) && !dark(c); }

// The camera's effects drawn in the window, with the game's own components setting them.
class ScreenEffectsTest : public window_tests::SdlRendererTest {
protected:
    // The scenes name their components by type string, so the types must be registered before a
    // test loads its scene.
    void SetUp() override {
        game::registerEverything();
        SdlRendererTest::SetUp();
    }
    // The caller owns the surface. It can be null, which is why tests assert on it before reading
    // pixels.
    Shot take() { return Shot(shoot()); }
    // Reference-screen rows (every tenth, below `top`) on which the pixel at refX passes the test.
    static int rowsWhere(SDL_Surface* s, float refX, bool (*test)(Rgb), float top = 1080) {
        int n = 0;
        // Each passing row adds 1. The default top samples y = 5, 15 ... 1075, 108 rows; a top of
        // 900 stops at 895, 90 rows.
        for (float y = 5; y < top; y += 10) n += test(at(s, refX, y));
        return n;
    }
};

// Black on the left half of the screen, white on the right: the edge runs down the middle.
std::string halves(const std::string& cameraExtras) {
    // The extras are pasted right behind the Camera inside its component array, so a non-empty
    // argument has to begin with a comma. The white sprite is centred at 2.4 and 4.8 wide, so it
    // spans 0 to 4.8: exactly the right half of a 9.6 wide view.
    return R"({"objects": [
        {"name": "Pixel", "components": [{"type": "Camera", "main": true, "backgroundColor": "#000000"})" + cameraExtras + R"(]},
        {"name": "Right", "position": [2.4, 0], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/white", "size": [4.8, 5.4]}]}]})";
}

TEST_F(ScreenEffectsTest, TheRippleBendsTheEdgeBothWaysAndAStillPictureStaysStraight) {
    t.scene("InGameScene", halves(R"(, {"type": "PP"})"));
    Shot still = take();
    ASSERT_TRUE(still);
    // The probes stand 10 reference pixels either side of the middle, close enough that a small
    // shift of the edge changes their colour. Zero rows on both sides means the edge is straight
    // before the ripple starts.
    EXPECT_EQ(rowsWhere(still.get(), 950, light), 0);
    EXPECT_EQ(rowsWhere(still.get(), 970, dark), 0);

    t.component<game::PP>("Pixel").EnableDIsplaceAnimatedFlag();
    t.seconds(2);  // the ripple at its strongest, a hundredth of the screen
    Shot rippled = take();
    ASSERT_TRUE(rippled);
    // A hundredth of 1920 is about 19 pixels, more than the 10 between probe and edge. Both sides
    // must be crossed: a picture merely shifted sideways would pass only one of the two checks.
    EXPECT_GT(rowsWhere(rippled.get(), 950, light), 5) << "the white half reaches over the middle on some rows";
    EXPECT_GT(rowsWhere(rippled.get(), 970, dark), 5) << "and the black half on others";
    // 900 and 1020 lie 60 pixels from the edge, well past the ripple's 19, so a hit there would
    // mean the bend is too strong.
    EXPECT_EQ(rowsWhere(rippled.get(), 900, light), 0) << "no farther than the ripple's strength";
    EXPECT_EQ(rowsWhere(rippled.get(), 1020, dark), 0);
}

TEST_F(ScreenEffectsTest, TheBreathingLensPinchesThePictureAndBlursItOutOfFocus) {
    // A red band a twentieth of the screen below the top, over a blue sky, and the black and
    // white halves under it.
    t.scene("InGameScene", R"({"objects": [
        {"name": "Pixel", "components": [{"type": "Camera", "main": true, "backgroundColor": "#000000"},
          {"type": "PostProcessVolume"}, {"type": "PostProcessCamera", "PostEffectFlag": true}]},
        {"name": "Right", "position": [2.4, 0], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/white", "size": [4.8, 5.4]}]},
        {"name": "Sky", "position": [0, 2.565], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/white", "size": [9.6, 0.27], "color": "#2040FF", "sortingOrder": 1}]},
        {"name": "Band", "position": [0, 2.295], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/white", "size": [9.6, 0.27], "color": "#FF2020", "sortingOrder": 1}]}]})");
    Shot breathing = take();  // the lens at its start: focused at 2.5, distortion -30 on y only
    ASSERT_TRUE(breathing);
    // Undistorted, the sky covers y 1026 to 1080 and the red band 972 to 1026. Red at 1078
    // therefore means the picture moved up by at least 52 pixels there.
    const Rgb top = at(breathing.get(), 960, 1078);
    EXPECT_GT(top.r, top.b + 60) << "the band is pulled up to the top edge in the middle";
    const Rgb corner = at(breathing.get(), 4, 1078);
    EXPECT_LT(corner.r, 120) << "but not at the corners, where it is pulled in farther";
    // Only rows below 900 are counted, because the red and blue strips start at 972 and would
    // count as grey themselves.
    EXPECT_GT(rowsWhere(breathing.get(), 958, grey, 900), 20) << "the edge down the middle is soft";

    auto& volume = t.component<engine::PostProcessVolume>("Pixel");
    // The component's flag goes off before the volume is set by hand; the sharp picture depends on
    // these two values still standing when the next shot is drawn. Both have to change, since
    // focus softens the edge and the lens moves the strips.
    t.component<game::PostProcessCamera>("Pixel").PostEffectFlag = false;
    volume.depthOfField.focusDistance = engine::PostProcessVolume::kPictureDistance;
    volume.lensDistortion.intensity = 0;
    Shot sharp = take();
    ASSERT_TRUE(sharp);
    EXPECT_TRUE(near(at(sharp.get(), 960, 1078), {0x20, 0x40, 0xFF})) << "without the lens the sky is at the top";
    EXPECT_EQ(rowsWhere(sharp.get(), 958, grey, 900), 0) << "and the edge is sharp in focus";
}

TEST_F(ScreenEffectsTest, TheBlurInTheWindowIsTheBlurOfThePicture) {
    t.scene("InGameScene", halves(R"(, {"type": "PPBlur", "Iterations": 2, "DownResolution": 2})"));
    auto& blur = t.component<game::PPBlur>("Pixel");
    // The unblurred shot is the input for the reference blur, so it must show the same scene with
    // only this component off.
    blur.setEnabled(false);
    Shot plain = take();
    ASSERT_TRUE(plain);
    blur.setEnabled(true);
    Shot blurred = take();
    ASSERT_TRUE(blurred);

    engine::Picture picture{plain->w, plain->h, {}};
    // Rows are copied one at a time because an SDL surface may pad them: pitch can exceed w * 4,
    // while the Picture is packed tightly.
    for (int y = 0; y < plain->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(plain->pixels) + y * plain->pitch;
        picture.rgba.insert(picture.rgba.end(), row, row + plain->w * 4);
    }
    // The arguments equal the Iterations and DownResolution given in the scene; change one place
    // and the other must follow.
    const engine::Picture want = engine::PictureBlur::apply(picture, 2, 2);
    int compared = 0, greyOnes = 0;  // neither black nor white
    // A window of 80 columns around the edge is compared on every 37th row, which keeps the number
    // of checks small. Away from the edge both pictures are flat and would prove little.
    for (int y = 10; y < want.height; y += 37)
        for (int x = 440; x < 520; ++x) {
            const auto* got = static_cast<const std::uint8_t*>(blurred->pixels) + y * blurred->pitch + x * 4;
            const std::uint8_t* expected = &want.rgba[(static_cast<std::size_t>(y) * want.width + x) * 4];
            // A difference of 2 out of 255 is allowed for rounding between the two ways of
            // computing the blur. Alpha is not compared.
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], expected[c], 2) << "at " << x << ", " << y;
            // Red alone is enough here, since the scene holds nothing but black, white and
            // mixtures of them.
            greyOnes += got[0] > 5 && got[0] < 250;
            ++compared;
        }
    // Guards against two equally unblurred pictures agreeing: on average more than 10 of the 80
    // columns in a row must be in between.
    EXPECT_GT(greyOnes, compared / 8) << "the edge is spread over several pixels";
}

TEST_F(ScreenEffectsTest, TheNormalsViewShowsWhichWayEachSpriteFaces) {
    t.scene("S", R"({"objects": [
        {"name": "Pixel", "components": [{"type": "Camera", "main": true, "backgroundColor": "#20C040"}, {"type": "PPDepthNormals"}]},
        {"name": "Facing", "position": [-2, 0], "rotation": 30, "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:player/costume_0", "size": [1, 1]}]},
        {"name": "Mirrored", "position": [2, 0], "scale": [-1, 1, 1], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:player/costume_0", "size": [1, 1]}]}]})");
    Shot s = take();
    ASSERT_TRUE(s);
    // A normal's -1..1 range is stored as 0..255, so (0, 0, 1) becomes 128, 128, 255. Turning the
    // sprite by 30 degrees in its own plane leaves that direction unchanged.
    EXPECT_TRUE(near(at(s.get(), 960 - 400, 540), {128, 128, 255}, 3)) << "towards the camera, turned or not";
    // The negative x scale reverses the sprite's facing, so z is -1 and blue falls to 0.
    EXPECT_TRUE(near(at(s.get(), 960 + 400, 540), {128, 128, 0}, 3)) << "mirrored away from it";
    EXPECT_TRUE(near(at(s.get(), 960, 540), {0x20, 0xC0, 0x40})) << "the background as it is";
    t.component<game::PPDepthNormals>("Pixel").setEnabled(false);
    Shot pictures = take();
    EXPECT_FALSE(near(at(pictures.get(), 960 - 400, 540), {128, 128, 255}, 30)) << "switched off, the pictures again";
}

TEST_F(ScreenEffectsTest, TheOutlinePulsesAroundTheShapeAndThePlaneCutsTheSprite) {
    t.scene("S", R"({"objects": [
        {"name": "Pixel", "components": [{"type": "Camera", "main": true, "backgroundColor": "#000000"}]},
        {"name": "Outlined", "position": [-2, 0], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/white", "size": [1, 1], "color": "#2040FF"},
          {"type": "OutlineTest", "duration": 0.5, "targetColor": "#FF0000"}]},
        {"name": "Cut", "position": [2, 0], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/white", "size": [2, 2], "color": "#20C040"}]},
        {"name": "Plane", "position": [2, 0.5], "components": [{"type": "ClippingPlane", "mat": "@Cut:SpriteRenderer"}]}]})");
    t.frames(28);  // the outline nearly at its full colour
    Shot s = take();
    ASSERT_TRUE(s);
    // The sprite is centred at 560 and 200 pixels wide, so its right edge is at 660. The probes at
    // 640, 665 and 690 fall inside it, in the outline and beyond.
    const float outlinedRight = 960 - 400 + 100;
    EXPECT_TRUE(near(at(s.get(), outlinedRight - 20, 540), {0x20, 0x40, 0xFF})) << "the sprite itself";
    EXPECT_TRUE(near(at(s.get(), outlinedRight + 5, 540), {255, 0, 0}, 30)) << "the outline just outside it";
    EXPECT_TRUE(near(at(s.get(), outlinedRight + 30, 540), {0, 0, 0})) << "and nothing beyond";
    // The plane at y = 0.5 lies at 540 + 100 = 640. The cut sprite reaches from 340 to 740, so
    // both 590 and 690 would be green without the plane.
    EXPECT_TRUE(near(at(s.get(), 960 + 400, 540 + 50), {0x20, 0xC0, 0x40})) << "below the plane the sprite shows";
    EXPECT_TRUE(near(at(s.get(), 960 + 400, 540 + 150), {0, 0, 0})) << "above it, it is cut away";

    t.frames(28);  // half a pulse later the outline has faded out again
    Shot faded = take();
    ASSERT_TRUE(faded);
    EXPECT_LT(at(faded.get(), outlinedRight + 5, 540).r, 60);
}

TEST_F(ScreenEffectsTest, ACameraFittedToTheWindowShowsTheWorldAtItsViewAngle) {
    // Has to come before the scene: the camera's angle is worked out from the window's shape, not
    // from the 16:9 reference.
    t.frames(1);  // a frame drawn: the world knows the window's shape
    EXPECT_EQ(t.world.screen().width, 1000);
    EXPECT_EQ(t.world.screen().height, 540);
    t.scene("S", R"({"objects": [
        {"name": "Pixel", "position": [0, 0, -10], "components": [{"type": "Camera", "main": true, "backgroundColor": "#000000"},
          {"type": "CameraSizeUpdater"}]},
        {"name": "Box", "position": [2, 0], "components": [
          {"type": "SpriteRenderer", "sprite": "sprite:ui/white", "size": [1, 1]}]}]})");
    Shot s = take();
    ASSERT_TRUE(s);
    // 0.54 high for 1 wide: 9.6 × (6 − 0.96) = 48.38 degrees from 10 units away, 120.2 pixels a unit.
    const float ppu = 1080 / (2 * 10 * std::tan(48.384f * engine::kDegToRad / 2));
    EXPECT_NEAR(t.component<engine::Camera>("Pixel").fieldOfView, 48.384f, 0.01);
    // The box spans x 1.5 to 2.5, so probes at 1.6 and 2.4 are just inside and 1.4 and 2.6 just
    // outside. A wrong angle scales the picture about its middle and moves an edge past a probe.
    EXPECT_TRUE(light(at(s.get(), 960 + 1.6f * ppu, 540)));
    EXPECT_TRUE(light(at(s.get(), 960 + 2.4f * ppu, 540)));
    EXPECT_TRUE(dark(at(s.get(), 960 + 1.4f * ppu, 540)));
    EXPECT_TRUE(dark(at(s.get(), 960 + 2.6f * ppu, 540)));
}

}  // namespace
