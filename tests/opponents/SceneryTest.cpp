#include <gtest/gtest.h>

#include "OpponentWorld.hpp"
#include "opponents/BackGroundScroll.hpp"
#include "opponents/Stage2LensFlare.hpp"
#include "state/SortieRecord.hpp"

using opponent_tests::OpponentWorld;
using opponent_tests::velocityOf;

namespace {

constexpr const char* kLayer = R"({"objects": [{"name": "Layer", "position": [-10.79, 0], "components": [
    {"type": "BackGroundScroll", "_MoveSpeed_Default": 0.003, "_MoveSpeed_Stage02": 0.005}]}]})";

TEST(BackGroundScrollTest, EachSceneAndStageTakesItsSpeed) {
    struct Case {
        const char* scene;
        int stage;
        float speed;
    };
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
    EXPECT_NEAR(before - layer.transform().localPosition().x, 0.1f, 1e-4);
}

TEST(BackGroundScrollTest, StandsStillWhilePaused) {
    OpponentWorld w;
    game::SortieRecord::current().stageIndex = 0;
    w.scene("InGameScene", kLayer);
    w.frames(1);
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
    w.seconds(1.5);
    EXPECT_NE(w.world.findByPath("Bubble"), nullptr) << "passes through anything else";
    w.seconds(1.5);
    EXPECT_EQ(w.world.findByPath("Bubble"), nullptr);
}

TEST(Stage2LensFlareTest, DriftsFromFiveToMinusFiveOverThirtySecondsKeepingItsHeight) {
    OpponentWorld w;
    w.scene("S", R"({"objects": [{"name": "Flare", "position": [1, 1.5, 3], "components": [{"type": "Stage2LensFlare"}]}]})");
    w.frames(1);
    auto& flare = w.object("Flare");
    EXPECT_NEAR(flare.transform().position().x, 5, 0.01);
    EXPECT_EQ(flare.transform().position().y, 1.5f);
    EXPECT_EQ(flare.transform().position().z, 3);
    w.seconds(15);
    EXPECT_NEAR(flare.transform().position().x, 0, 0.5);
    w.seconds(14.9);
    EXPECT_NEAR(flare.transform().position().x, -5, 0.1);
    w.seconds(0.2);
    EXPECT_GT(flare.transform().position().x, 4.5f) << "and starts over";
}

}  // namespace
