/*
 * Tests two camera effects: a lens that swings between two settings, and a ripple passed to the
 * camera as a displacement. Each test builds a one-camera scene from text, lets time run and reads
 * the values from the volume or camera that receives them. Whether the lens effect is on when the
 * scene starts decides if it swings or just holds its first setting.
 */
#include <gtest/gtest.h>

#include "OpponentWorld.hpp"
#include "opponents/PP.hpp"
#include "opponents/PostProcessCamera.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/PostProcessVolume.hpp"

using opponent_tests::OpponentWorld;

namespace {

// The flag is spliced into the text as a JSON true or false, so it is already set when the
// component starts.
std::string lensScene(bool flag) {
    return std::string(R"({"objects": [{"name": "Pixel", "components": [
        {"type": "Camera", "main": true}, {"type": "PostProcessVolume"},
        {"type": "PostProcessCamera", "PostEffectFlag": )") +
           (flag ? "true" : "false") + "}]}]}";
}

struct Lens {
    float focus, intensity, xMultiplier;
};

Lens lensOf(const engine::PostProcessVolume& v) {
    return {v.depthOfField.focusDistance, v.lensDistortion.intensity, v.lensDistortion.xMultiplier};
}

// The tolerances follow the size of each range: focus runs from 2.5 to 10, intensity from -30 to 0
// and the multiplier from 0 to 1.
void expectLens(const engine::PostProcessVolume& v, Lens want) {
    const Lens got = lensOf(v);
    EXPECT_NEAR(got.focus, want.focus, 0.05);
    EXPECT_NEAR(got.intensity, want.intensity, 0.2);
    EXPECT_NEAR(got.xMultiplier, want.xMultiplier, 0.01);
}

TEST(PostProcessCameraTest, BreathesBackAndForthWhenSwitchedOnAtStart) {
    OpponentWorld w;
    w.scene("InGameScene", lensScene(true));
    // A reference, so later checks see the current values without fetching the component again.
    const auto& volume = w.component<engine::PostProcessVolume>("Pixel");
    w.frames(1);
    expectLens(volume, {2.5f, -30, 0});
    // Two seconds lead from the near setting to the far one and two more lead back, so one breath
    // takes four seconds.
    w.seconds(2);
    expectLens(volume, {10, 0, 1});
    w.seconds(2);
    expectLens(volume, {2.5f, -30, 0});
    w.seconds(1);
    const Lens half = lensOf(volume);
    // Five seconds in, the lens is between its two ends. The bounds are wide, so the check does
    // not depend on the exact curve.
    EXPECT_GT(half.focus, 3.0f);
    EXPECT_LT(half.focus, 9.5f) << "half way through a breath";
    EXPECT_GT(volume.defocus(), 0) << "the window blurs the picture by it";
}

TEST(PostProcessCameraTest, SwitchedOnLaterItAppliesItsValuesButDoesNotBreathe) {
    OpponentWorld w;
    w.scene("InGameScene", lensScene(false));
    const auto& volume = w.component<engine::PostProcessVolume>("Pixel");
    w.frames(1);
    expectLens(volume, {10, 0, 1});  // the volume's own, untouched while off
    EXPECT_EQ(volume.defocus(), 0);
    w.component<game::PostProcessCamera>("Pixel").StartPostEffect();
    w.frames(1);
    expectLens(volume, {2.5f, -30, 0});
    // A breathing lens would be well away from 2.5 after one second, as the first test shows, so
    // unchanged values mean that nothing is moving.
    w.seconds(1);
    expectLens(volume, {2.5f, -30, 0});
}

TEST(PostProcessCameraTest, WithoutAVolumeNothingIsWritten) {
    OpponentWorld w;
    w.scene("InGameScene", R"({"objects": [{"name": "Pixel", "components": [
        {"type": "Camera", "main": true}, {"type": "PostProcessCamera", "PostEffectFlag": true}]}]})");
    w.seconds(1);
    auto& lens = w.component<game::PostProcessCamera>("Pixel");
    EXPECT_EQ(lens._PostProcessVolume.get(), nullptr);
    // The component keeps its own copy of the values and moves it even when there is no volume to
    // write to.
    EXPECT_GT(lens._FocusDistanceParameter, 2.5f) << "it still breathes its own values";
}

TEST(PPTest, TheRippleReachesTheCameraThatDrawsIt) {
    OpponentWorld w;
    w.scene("InGameScene", R"({"objects": [{"name": "Pixel", "components": [{"type": "Camera", "main": true}, {"type": "PP"}]}]})");
    auto& pp = w.component<game::PP>("Pixel");
    const auto& camera = w.component<engine::Camera>("Pixel");
    w.frames(1);
    EXPECT_EQ(camera.effects.displacement, 0) << "a still picture goes to the screen unchanged";
    pp.EnableDIsplaceAnimatedFlag();
    w.seconds(1);
    EXPECT_GT(camera.effects.displacement, 0.002f);
    EXPECT_EQ(camera.effects.displacement, pp._EffectMaterial.at("_Magnitude"));
    pp.setEnabled(false);
    // No frame runs in between: switching the component off must clear the displacement at once.
    EXPECT_EQ(camera.effects.displacement, 0) << "a pass switched off leaves the picture as it is";
}

}  // namespace
