/*
 * Checks how a camera's field of view is fitted to the shape of the screen, first through the pure
 * viewAngle function and then through components in a loaded scene. The scene tests set the screen
 * size before loading, because the aspect is recorded while the component is created, and then
 * step frames to see when the angle is applied. Two switches steer this: one moves the fit from
 * the first frame to creation, the other makes it follow later window changes. An aspect here is
 * height over width, so 1080 by 1920 gives about 1.78.
 */
#include <gtest/gtest.h>

#include "OpponentWorld.hpp"
#include "opponents/CameraSizeUpdater.hpp"

using opponent_tests::OpponentWorld;
using Base = game::CameraSizeUpdater::BaseType;

namespace {

TEST(CameraSizeUpdaterTest, TheViewAngleForEachScreenShape) {
    const struct {
        const char* shape;
        Base base;
        float width, height;
        float angle;
    } cases[] = {
        {"2 : 3, the base itself", Base::Both, 1280, 1920, 57.6f},
        {"9 : 16, taller than the base", Base::Both, 1080, 1920, 65.1f},
        {"3 : 4, wider than the base", Base::Both, 1536, 2048, 56.0f},
        {"1 : 1", Base::Both, 1000, 1000, 52.8f},
        {"16 : 9, a landscape window", Base::Both, 1920, 1080, 48.6f},
        {"3 : 4 keeping the width", Base::Width, 1536, 2048, 52.62f},
        {"9 : 16 keeping the height", Base::Height, 1080, 1920, 60.27f},
        {"2 : 3 keeping the width", Base::Width, 1280, 1920, 57.6f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        // The expected angles are rounded, most of them to a tenth of a degree, so 0.05 allows for
        // the rounding and little more.
        EXPECT_NEAR(game::CameraSizeUpdater::viewAngle(c.base, 1280, 1920, 100, c.height / c.width), c.angle, 0.05);
    }
    // Another base: 1920 × 1080 at 100 pixels a unit, seen on its own shape.
    EXPECT_NEAR(game::CameraSizeUpdater::viewAngle(Base::Both, 1920, 1080, 100, 1080.0f / 1920), 5.4f * 6, 1e-4);
}

// Other has a camera of its own but is pointed at Cam's, so a fit that lands on the wrong camera
// shows up as a changed angle on Other.
constexpr const char* kCamera = R"({"objects": [
    {"name": "Cam", "position": [0, 0, -10], "components": [
      {"type": "Camera", "main": true}, {"type": "CameraSizeUpdater", "_isAlwaysUpdate": %ALWAYS%, "_StartScripte": %ARMED%}]},
    {"name": "Other", "position": [0, 0, -10], "components": [
      {"type": "Camera"}, {"type": "CameraSizeUpdater", "_camera": "@Cam:Camera"}]}]})";

std::string cameraScene(bool always, bool armed) {
    // The lengths 8 and 7 are those of the two placeholders, percent signs included; renaming a
    // placeholder means changing its length too.
    std::string s = kCamera;
    s.replace(s.find("%ALWAYS%"), 8, always ? "true" : "false");
    s.replace(s.find("%ARMED%"), 7, armed ? "true" : "false");
    return s;
}

TEST(CameraSizeUpdaterTest, FitsOnceAtStartAndFollowsTheWindowOnlyWhenAlwaysUpdating) {
    for (bool always : {false, true}) {
        SCOPED_TRACE(always ? "always updating" : "fitted once");
        OpponentWorld w;
        w.world.screen() = {1080, 1920};
        w.scene("InGameScene", cameraScene(always, false));
        auto& cam = w.component<engine::Camera>("Cam");
        EXPECT_EQ(cam.fieldOfView, 0) << "created before the script is armed: the aspect is only recorded";
        w.frames(1);
        EXPECT_NEAR(cam.fieldOfView, 65.1f, 0.05) << "fitted to the 9 : 16 screen it starts on";
        EXPECT_TRUE(w.component<game::CameraSizeUpdater>("Cam")._StartScripte);
        w.world.screen() = {1536, 2048};
        w.frames(1);
        EXPECT_NEAR(cam.fieldOfView, always ? 56.0f : 65.1f, 0.05) << "a 3 : 4 window";
        w.world.screen() = {1920, 1080};
        w.frames(1);
        EXPECT_NEAR(cam.fieldOfView, always ? 48.6f : 65.1f, 0.05) << "a landscape window";
        EXPECT_EQ(w.component<engine::Camera>("Other").fieldOfView, 0) << "the other one fits the camera it was given, not its own";
        EXPECT_NEAR(w.component<game::CameraSizeUpdater>("Other")._currentAspect, 1920.0f / 1080, 1e-5)
            << "fitted once, it keeps the aspect it started on";
    }
}

TEST(CameraSizeUpdaterTest, AnArmedScriptFitsTheCameraAsItIsCreated) {
    OpponentWorld w;
    w.world.screen() = {1280, 1920};
    w.scene("InGameScene", cameraScene(false, true));
    EXPECT_NEAR(w.component<engine::Camera>("Cam").fieldOfView, 57.6f, 1e-4);
}

TEST(CameraSizeUpdaterTest, WithoutACameraItOnlyRecordsTheAspect) {
    OpponentWorld w;
    w.world.screen() = {1000, 1000};
    w.scene("InGameScene", R"({"objects": [{"name": "Alone", "components": [
        {"type": "CameraSizeUpdater", "_isAlwaysUpdate": true, "_StartScripte": true}]}]})");
    // Two frames cover both the start and a later update with no camera to write to.
    w.frames(2);
    EXPECT_FLOAT_EQ(w.component<game::CameraSizeUpdater>("Alone")._currentAspect, 1.0f);
}

}  // namespace
