/*
 * Tests the moving and decorative parts of the scenes: scrolling layers, drifting bubbles and
 * flares, the ripple, and decorations that copy a colour or appear after a victory. Each test
 * describes a small scene in text, advances the world and compares positions, values or
 * visibility. Stage and save data are set before the scene is loaded, because the components under
 * test consult them. Some movement goes by physics steps and not by frames, so the waiting times
 * are chosen with fifty steps a second in mind.
 */
#include <gtest/gtest.h>

#include "OpponentWorld.hpp"
#include "opponents/BackGroundScroll.hpp"
#include "opponents/PP.hpp"
#include "opponents/Stage2LensFlare.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/ui/Image.hpp"
#include "state/SaveData.hpp"
#include "state/SortieRecord.hpp"

using opponent_tests::OpponentWorld;
using opponent_tests::velocityOf;

namespace {

// Both speeds differ from the 0.002 expected in the first stage, so each case shows which source
// its speed came from.
constexpr const char* kLayer = R"({"objects": [{"name": "Layer", "position": [-10.79, 0], "components": [
    {"type": "BackGroundScroll", "_MoveSpeed_Default": 0.003, "_MoveSpeed_Stage02": 0.005}]}]})";

TEST(BackGroundScrollTest, EachSceneAndStageTakesItsSpeed) {
    struct Case {
        const char* scene;
        int stage;
        float speed;
    };
    // Stage indices count from zero, so 1 is the second stage. A stage index of 7 and the stage
    // selection both give 0, a layer that stands still, while the title takes the default speed
    // whatever the stage.
    const Case cases[] = {{"InGameScene", 0, 0.002f}, {"InGameScene", 1, 0.005f}, {"InGameScene", 7, 0},
                          {"StageSelectScene", 1, 0}, {"TitleScene", 1, 0.003f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " stage " + std::to_string(c.stage));
        OpponentWorld w;
        game::SortieRecord::current().stageIndex = c.stage;
        w.scene(c.scene, kLayer);
        w.frames(1);
        EXPECT_FLOAT_EQ(w.component<game::BackGroundScroll>("Layer")._MoveSpeed, c.speed);
    }
}

TEST(BackGroundScrollTest, SlidesAStepPerPhysicsStepAndWrapsToTheRightOnTheAxis) {
    OpponentWorld w;
    game::SortieRecord::current().stageIndex = 0;
    w.scene("InGameScene", R"({"objects": [{"name": "Layer", "position": [-10.795, 0.5, 2], "components": [
        {"type": "BackGroundScroll"}]}]})");
    auto& layer = w.object("Layer");
    auto& scroll = w.component<game::BackGroundScroll>("Layer");
    w.frames(1);  // 1/60 s: start-up, and no physics step yet
    EXPECT_FLOAT_EQ(layer.transform().localPosition().x, -10.795f);
    // Stepped by hand from here, 0.002 at a time: -10.795, -10.797, -10.799, then -10.801, which
    // is past the edge at -10.8 and sends the layer to 10.719. The wrap also resets height and
    // depth to 0, which is why the layer starts at 0.5 and 2.
    scroll.fixedUpdate();
    EXPECT_NEAR(layer.transform().localPosition().x, -10.797f, 1e-5);
    EXPECT_EQ(layer.transform().localPosition().y, 0.5f);
    scroll.fixedUpdate();
    EXPECT_GT(layer.transform().localPosition().x, -10.8f);
    scroll.fixedUpdate();  // -10.801: past the edge
    EXPECT_EQ(layer.transform().localPosition(), (engine::Vec3{10.719f, 0, 0})) << "back on the axis at the right";
    // Fifty steps a second, whatever the frame rate.
    const float before = layer.transform().localPosition().x;
    w.seconds(1);
    // Fifty steps of 0.002 make 0.1 units in one second.
    EXPECT_NEAR(before - layer.transform().localPosition().x, 0.1f, 1e-4);
}

TEST(BackGroundScrollTest, StandsStillWhilePaused) {
    OpponentWorld w;
    game::SortieRecord::current().stageIndex = 0;
    w.scene("InGameScene", kLayer);
    w.frames(1);
    // Frames go on at a time scale of zero, but the layer must not move at all, hence the exact
    // comparison below.
    w.world.time().setTimeScale(0);
    const float x = w.object("Layer").transform().localPosition().x;
    w.seconds(1);
    EXPECT_EQ(w.object("Layer").transform().localPosition().x, x);
}

TEST(Stage3BubbleTest, RisesAtAQuarterOfTenTimesItsSpeedAndBurstsOnlyAtTheBoundary) {
    OpponentWorld w;
    w.scene("S", R"({"objects": [
        {"name": "Bubble", "position": [0, 0], "components": [{"type": "Body2D"}, {"type": "CircleCollider", "radius": 0.1},
          {"type": "Stage3Bubble"}]},
        {"name": "Enemy", "tag": "Ene001_Yudetama", "position": [-1, 0], "components": [{"type": "BoxCollider", "size": [0.3, 3]}]},
        {"name": "Edge", "tag": "Respawn", "position": [-3, 0], "components": [{"type": "BoxCollider", "size": [0.3, 3]}]}]})");
    w.frames(1);
    EXPECT_EQ(velocityOf(w.object("Bubble")), (engine::Vec2{-1, 0}));
    // At one unit a second the bubble is at -1.5 now. The enemy's box covers -1.15 to -0.85, so
    // the bubble has gone right through it.
    w.seconds(1.5);
    EXPECT_NE(w.world.findByPath("Bubble"), nullptr) << "passes through anything else";
    // The edge's near face is at -2.85 and the bubble's radius is 0.1, so they meet after about
    // 2.75 s, within the three seconds waited in total.
    w.seconds(1.5);
    EXPECT_EQ(w.world.findByPath("Bubble"), nullptr);
}

TEST(Stage2LensFlareTest, DriftsFromFiveToMinusFiveOverThirtySecondsKeepingItsHeight) {
    OpponentWorld w;
    w.scene("S", R"({"objects": [{"name": "Flare", "position": [1, 1.5, 3], "components": [{"type": "Stage2LensFlare"}]}]})");
    w.frames(1);
    auto& flare = w.object("Flare");
    // The flare was placed at x = 1; its own path replaces that with 5 but keeps the height and
    // depth from the scene.
    EXPECT_NEAR(flare.transform().position().x, 5, 0.01);
    EXPECT_EQ(flare.transform().position().y, 1.5f);
    EXPECT_EQ(flare.transform().position().z, 3);
    w.seconds(15);
    EXPECT_NEAR(flare.transform().position().x, 0, 0.5);
    w.seconds(14.9);
    EXPECT_NEAR(flare.transform().position().x, -5, 0.1);
    // The waits add up to just under 30 s before this line and just over 30 s after it, so the
    // jump back to the start lies between the two checks.
    w.seconds(0.2);
    EXPECT_GT(flare.transform().position().x, 4.5f) << "and starts over";
}

}  // namespace

namespace {

TEST(PPTest, RipplesForEverWhenSwitchedOnBeforeOrAfterItStarts) {
    // The switch may be thrown before the component's first frame or after it, and both orders
    // must end in the same ripple.
    for (bool before : {true, false}) {
        SCOPED_TRACE(before ? "switched on first" : "started first");
        OpponentWorld w;
        w.scene("InGameScene", R"({"objects": [{"name": "Pixel", "components": [{"type": "PP"}]}]})");
        auto& pp = w.component<game::PP>("Pixel");
        if (before) pp.EnableDIsplaceAnimatedFlag();
        w.frames(1);
        if (!before) pp.EnableDIsplaceAnimatedFlag();
        // The magnitude climbs to 0.01 in two seconds and falls back to 0 in two more. The check
        // at five seconds finds it rising again, so the ripple repeats.
        w.seconds(2);
        EXPECT_NEAR(pp._MagnitudeParameter, 0.01f, 0.001);
        w.seconds(2);
        EXPECT_NEAR(pp._MagnitudeParameter, 0, 0.001) << "and back";
        w.seconds(1);
        EXPECT_GT(pp._MagnitudeParameter, 0.002f);
        const float beforeFrame = pp._MagnitudeParameter;
        w.frames(1);
        EXPECT_EQ(pp._EffectMaterial.at("_Magnitude"), beforeFrame) << "the pass reads it every frame, before the tweens move it";
    }
}

TEST(PPTest, TheStartRippleDiesAwayOnlyInTheSecondStage) {
    // Index 1 is the second stage. There the ripple starts at 0.015 and is gone after about three
    // seconds; at index 0 it stays at 0 although the flag is set.
    for (int stage : {0, 1}) {
        SCOPED_TRACE(stage);
        OpponentWorld w;
        game::SortieRecord::current().stageIndex = stage;
        w.scene("InGameScene", R"({"objects": [{"name": "Pixel", "components": [{"type": "PP", "_ShortAnimated_Flag": true}]}]})");
        auto& pp = w.component<game::PP>("Pixel");
        w.frames(1);
        EXPECT_NEAR(pp._MagnitudeParameter, stage == 1 ? 0.015f : 0, 0.001);
        w.seconds(3.1);
        EXPECT_EQ(pp._MagnitudeParameter, 0);
    }
}

TEST(ColourFollowersTest, DecorationsTakeTheColourTheirButtonOrSpriteShows) {
    OpponentWorld w;
    w.scene("S", R"({"objects": [
        {"name": "Egg", "components": [{"type": "SpriteRenderer", "color": [1, 0.5, 0.5, 1]},
          {"type": "SubSpriteColor", "_SubSprite": ["@Egg/Hat"]}], "children": [{"name": "Hat", "components": [{"type": "SpriteRenderer"}]}]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image", "color": [1, 1, 0, 1]},
            {"type": "Button", "interactable": false},
            {"type": "SubImageColor", "_SubImage": ["@UI/Button/Ribbon"], "_SubObj": ["@UI/Button/Crown", "@UI/Button/Cape"], "_Carubo_Flag": true}],
           "children": [{"name": "Ribbon", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                        {"name": "Crown"}, {"name": "Cape"}]}]}]})");
    w.frames(2);
    EXPECT_EQ(w.component<engine::SpriteRenderer>("Egg/Hat").color, (engine::Color{1, 0.5f, 0.5f, 1}));
    const engine::Color ribbon = w.component<engine::Image>("UI/Button/Ribbon").color;
    // The tint multiplies the image's own yellow: red 1 becomes 0.78, while blue stays 0. The
    // ribbon therefore follows the colour the button shows, not the one written in the scene.
    EXPECT_NEAR(ribbon.r, 0.78f, 0.01) << "the disabled tint of the button";
    EXPECT_NEAR(ribbon.b, 0, 0.01);
    EXPECT_NEAR(ribbon.a, 0.5f, 0.01);
    EXPECT_FALSE(w.object("UI/Button/Crown").activeSelf()) << "hidden until carbonara has been beaten";
    EXPECT_FALSE(w.object("UI/Button/Cape").activeSelf());
}

TEST(ColourFollowersTest, TheExtraDecorationsShowOnceTheLastBossHasFallen) {
    OpponentWorld w;
    // A single defeat of number 103 is enough. In the test above no defeat is entered, and the
    // same flag hides the decorations.
    game::SaveData::of(w.world).defeatCount(103).set(1);
    w.scene("S", R"({"objects": [{"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Button", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
            {"type": "SubImageColor", "_SubObj": ["@UI/Button/Crown"], "_Carubo_Flag": true}],
           "children": [{"name": "Crown", "active": false}]}]}]})");
    w.frames(1);
    // The crown is inactive in the scene text, so finding it active proves that the component
    // switched it on.
    EXPECT_TRUE(w.object("UI/Button/Crown").activeSelf());
}

}  // namespace
