/*
 * Checks how cameras map between world points and a 1920 by 1080 screen, how focus distance turns
 * into blur, and how sprites place their corners and sort for drawing. Each camera or sprite lives
 * in a World local to its test, so lookups such as findMain and drawOrder see only what that test
 * made. Projections are checked against worked pixel positions and by mapping points there and
 * back. Tolerances are in pixels for screen results and in units for world results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/engine/Camera.hpp"
#include "platform/engine/PostProcessVolume.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/World.hpp"

using namespace engine;

namespace {

// The default position stands 10 units in front of the plane z = 0, the distance the perspective
// figures rely on. The component belongs to an object of w, so the reference must not be used
// after w is gone.
Camera& makeCamera(World& w, const std::string& name, Vec3 at = {0, 0, -10}) {
    GameObject& o = w.createObject(name);
    o.transform().setPosition(at);
    return o.add<Camera>();
}

struct ScreenCase {
    const char* name;
    Vec3 camera;
    float size;
    Vec3 world;
    Vec2 screen;
};

TEST(CameraTest, WorldToScreenOnTheReferenceScreen) {
    // The size is half the visible height: 2.7 shows 5.4 units over 1080 pixels, or 200 pixels a
    // unit around the centre (960, 540). So x = -2.84 lands at 960 - 568 = 392, and y = 1.8 at 540
    // + 360 = 900, with y growing upwards. Size 5.4 leaves 100 pixels a unit, which puts x = 4.8
    // at 1440.
    const std::vector<ScreenCase> cases = {
        {"centre", {0, 0, -10}, 2.7f, {0, 0, 0}, {960, 540}},
        {"bottom-left corner", {0, 0, -10}, 2.7f, {-4.8f, -2.7f, 0}, {0, 0}},
        {"top-right corner", {0, 0, -10}, 2.7f, {4.8f, 2.7f, 0}, {1920, 1080}},
        {"shooting area's left edge", {0, 0, -10}, 2.7f, {-2.84f, 1.8f, 0}, {392, 900}},
        {"depth does not matter", {0, 0, -10}, 2.7f, {1, 1, 35}, {1160, 740}},
        {"moved camera", {1, 2, -10}, 2.7f, {1, 2, 0}, {960, 540}},
        {"zoomed out twice", {0, 0, -10}, 5.4f, {4.8f, 0, 0}, {1440, 540}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        World w;
        Camera& cam = makeCamera(w, "Pixel", tc.camera);
        cam.orthographicSize = tc.size;
        const Vec2 s = cam.worldToScreen(tc.world);
        EXPECT_NEAR(s.x, tc.screen.x, 1e-3);
        EXPECT_NEAR(s.y, tc.screen.y, 1e-3);
    }
}

TEST(CameraTest, ScreenToWorldRoundTrips) {
    World w;
    Camera& cam = makeCamera(w, "Pixel");
    EXPECT_FLOAT_EQ(cam.orthographicSize, 2.7f);
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 200.0f);
    for (const Vec3 at : {Vec3{0, 0, -10}, Vec3{3.5f, -1.25f, -10}}) {
        cam.transform().setPosition(at);
        for (const Vec2 screen : {Vec2{0, 0}, Vec2{392, 900}, Vec2{1919, 1}, Vec2{1234.5f, 678.25f}}) {
            const Vec3 p = cam.screenToWorld(screen);
            EXPECT_FLOAT_EQ(p.z, at.z);  // on the camera's plane, as a tap's world point is
            const Vec2 back = cam.worldToScreen(p);
            EXPECT_NEAR(back.x, screen.x, 1e-3);
            EXPECT_NEAR(back.y, screen.y, 1e-3);
        }
    }
    // The second argument is the distance in front of the camera: -10 + 10 gives z = 0.
    EXPECT_FLOAT_EQ(cam.screenToWorld({0, 0}, 10).z, 0.0f);
    const Vec3 edge = makeCamera(w, "Other").screenToWorld({392, 900});
    EXPECT_NEAR(edge.x, -2.84f, 1e-5);
    EXPECT_NEAR(edge.y, 1.8f, 1e-5);
}

TEST(CameraTest, AFieldOfViewShowsFartherPointsSmaller) {
    // 90 degrees from 10 units away shows 20 units of height at the plane z = 0: 54 pixels a unit.
    const std::vector<ScreenCase> cases = {
        {"centre", {0, 0, -10}, 2.7f, {0, 0, 0}, {960, 540}},
        {"on the plane", {0, 0, -10}, 2.7f, {5, 2, 0}, {960 + 270, 540 + 108}},
        {"twice as far", {0, 0, -10}, 2.7f, {5, 2, 10}, {960 + 135, 540 + 54}},
        {"moved camera", {1, -1, -5}, 2.7f, {2, -1, 0}, {960 + 108, 540}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        World w;
        Camera& cam = makeCamera(w, "Pixel", tc.camera);
        // A field of view above zero switches the camera to perspective, and zero switches it back
        // below.
        cam.fieldOfView = 90;
        const Vec2 s = cam.worldToScreen(tc.world);
        EXPECT_NEAR(s.x, tc.screen.x, 1e-2);
        EXPECT_NEAR(s.y, tc.screen.y, 1e-2);
        // Going back needs the depth the point had from the camera, since one pixel covers a whole
        // line of world points.
        const Vec3 back = cam.screenToWorld(s, tc.world.z - tc.camera.z);
        EXPECT_NEAR(back.x, tc.world.x, 1e-4);
        EXPECT_NEAR(back.y, tc.world.y, 1e-4);
    }
    World w;
    Camera& cam = makeCamera(w, "Pixel");
    cam.fieldOfView = 90;
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 54.0f);
    EXPECT_GT(cam.worldToScreen({1, 0, -20}).x, 10 * 1920.0f) << "a point behind the camera is thrown far off the screen";
    cam.fieldOfView = 0;
    EXPECT_FLOAT_EQ(cam.pixelsPerUnit(), 200.0f) << "back to orthographic";
}

TEST(PostProcessVolumeTest, TheFocusOffThePictureBlursIt) {
    // The expected values fit |10 - focus| / (3 * focus), capped at 1. Focus 5 gives 5 / 15 = 1/3,
    // 20 gives 10 / 60 = 1/6, and 2.5 just reaches the cap. Zero and negative distances must give
    // full blur rather than a division by zero or a negative amount.
    const struct {
        float focus, defocus;
    } cases[] = {{10, 0}, {2.5f, 1}, {5, 1.0f / 3}, {20, 1.0f / 6}, {1, 1}, {0, 1}, {-3, 1}};
    for (const auto& c : cases) {
        PostProcessVolume volume;
        volume.depthOfField.focusDistance = c.focus;
        EXPECT_NEAR(volume.defocus(), c.defocus, 1e-5) << "focused at " << c.focus;
    }
}

TEST(CameraTest, FindsTheMainCamera) {
    World w;
    EXPECT_EQ(Camera::findMain(w), nullptr);
    Camera& first = makeCamera(w, "UICamera");
    EXPECT_EQ(Camera::findMain(w), &first);  // no main flag: the first active one
    Camera& pixel = makeCamera(w, "Pixel");
    pixel.isMain = true;
    EXPECT_EQ(Camera::findMain(w), &pixel);
    // An inactive main camera no longer counts, so the search falls back to the first active one
    // instead of failing.
    pixel.gameObject().setActive(false);
    EXPECT_EQ(Camera::findMain(w), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::findMain(w), nullptr);
}

TEST(SpriteRendererTest, CornersFollowTheTransform) {
    World w;
    GameObject& o = w.createObject("Meteor");
    auto& sr = o.add<SpriteRenderer>();
    // Scaled by (0.5, 2), the sprite measures 1 by 2. Pivot (0, 0) puts its bottom-left corner
    // c[0] on the position (1, 1), so the top-right corner c[2] is (2, 3).
    sr.size = {2, 1};
    sr.pivot = {0, 0};
    o.transform().setPosition({1, 1, 0});
    o.transform().setLocalScale({0.5f, 2, 1});
    auto c = sr.worldCorners();
    EXPECT_EQ(c[0], (Vec2{1, 1}));
    EXPECT_EQ(c[2], (Vec2{2, 3}));

    o.transform().setLocalScale({1, 1, 1});
    sr.pivot = {0.5f, 0.5f};
    // Around the centre pivot the bottom-left offset (-1, -0.5) turns counter-clockwise into (0.5,
    // -1), which added to (1, 1) gives (1.5, 0).
    o.transform().setRotation(90);
    c = sr.worldCorners();
    EXPECT_NEAR(c[0].x, 1.5f, 1e-5);  // the bottom-left corner turned to the bottom-right
    EXPECT_NEAR(c[0].y, 0.0f, 1e-5);
    EXPECT_NEAR(c[2].x, 0.5f, 1e-5);
    EXPECT_NEAR(c[2].y, 2.0f, 1e-5);
}

TEST(SpriteRendererTest, DrawOrderIsLayerThenOrderThenCreation) {
    World w;
    auto add = [&w](const char* name, int layer, int order) -> SpriteRenderer& {
        auto& r = w.createObject(name).add<SpriteRenderer>();
        r.sortingLayer = layer;
        r.sortingOrder = order;
        return r;
    };
    // The enemy and the effect tie on layer and order, so creation order decides between them. The
    // background comes first by its layer although its order, 5, is the highest.
    add("enemy", 1, 0);
    add("background", 0, 5);
    add("bullet", 1, -1);
    add("effect", 1, 0);
    // These two would sort ahead of the background if an inactive object or a disabled component
    // were still listed.
    add("hidden", 0, 0).gameObject().setActive(false);
    add("off", 0, 0).setEnabled(false);
    std::vector<std::string> names;
    for (const auto* r : SpriteRenderer::drawOrder(w)) names.push_back(r->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"background", "bullet", "enemy", "effect"}));
}

}  // namespace
