#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "OpponentWorld.hpp"
#include "opponents/DangerBand.hpp"
#include "opponents/EneBossUIConfig.hpp"
#include "opponents/RandomBehaviour.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/SortieRecord.hpp"

using opponent_tests::OpponentWorld;

namespace {

TEST(RandomBehaviourTest, EveryEntryDrawsOneOfSixMotionsAndNeverSix) {
    OpponentWorld w;
    w.content.addAsset("animator", "test/Choose", R"({"parameters": {"AttackMotion": -1},
        "defaultState": "Choose",
        "states": {"Choose": {"length": 0.02, "behaviours": ["RandomBehaviour"],
                              "transitions": [{"to": "Choose", "exitTime": 1}]}}})");
    w.scene("S", R"({"objects": [{"name": "Boss", "components": [{"type": "Animator", "controller": "animator:test/Choose"}]}]})");
    auto& animator = w.component<engine::Animator>("Boss");
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        w.frames(1);
        const int motion = animator.getInteger("AttackMotion");
        ASSERT_GE(motion, 0);
        ASSERT_LT(motion, game::RandomBehaviour::kMotions);
        seen.insert(motion);
    }
    EXPECT_EQ(seen.size(), 6u) << "all six motions come up";
}

struct DangerBandTest : ::testing::Test {
    OpponentWorld w;

    void SetUp() override {
        w.scene("InGameScene", R"({"objects": [{"name": "Band", "components": [{"type": "Canvas"}, {"type": "CuePlayer"},
            {"type": "DangerBand", "_ShowText": ["@Band/Top", "@Band/Bottom"], "_BossText": ["メダマヤ", "Carbonara"]}],
          "children": [{"name": "Top", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "old", "color": [1, 0, 0, 1]}]},
                       {"name": "Bottom", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "old"}]}]}]})");
    }
    engine::Text& line(const char* name) { return w.component<engine::Text>(std::string("Band/") + name); }
    game::DangerBand& band() { return w.component<game::DangerBand>("Band"); }
    int count(const std::string& cue) const {
        const auto cues = w.cues();
        return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
    }
};

TEST_F(DangerBandTest, StartsEmptyWithItsCueThenBlinksTheWarning) {
    w.frames(1);
    EXPECT_EQ(count("SE_In_UI_BossAnime"), 1);
    EXPECT_EQ(line("Top").text(), "");
    EXPECT_EQ(line("Bottom").text(), "");
    band().ShowTextTop();
    EXPECT_EQ(line("Top").text(), "WARNING!");
    w.seconds(0.74);
    EXPECT_LT(line("Top").color.a, 0.2f);
    w.seconds(0.05);
    EXPECT_GT(line("Top").color.a, 0.9f) << "each pass starts again from full";
    band().ShowTextTop();  // again: one blink, not two on top of each other
    w.seconds(0.1);
    EXPECT_GT(line("Top").color.a, 0.9f);
}

TEST_F(DangerBandTest, TypesTheStageBossNameALetterATenthOfASecondApart) {
    w.frames(1);
    game::SortieRecord::current().stageIndex = 0;
    band().ShowTextBottom();
    EXPECT_EQ(line("Bottom").text(), "メ");
    w.seconds(0.1);
    EXPECT_EQ(line("Bottom").text(), "メダ");
    w.seconds(0.3);
    EXPECT_EQ(line("Bottom").text(), "メダマヤ");
    EXPECT_EQ(count("SE_In_UI_BossText"), 4);
    band().ShowTextEnd();
    EXPECT_EQ(line("Bottom").text(), "");
}

TEST_F(DangerBandTest, AStageBeyondTheNamesTypesNothing) {
    w.frames(1);
    game::SortieRecord::current().stageIndex = 2;
    band().ShowTextBottom();
    w.seconds(0.5);
    EXPECT_EQ(line("Bottom").text(), "");
    EXPECT_EQ(count("SE_In_UI_BossText"), 0);
}

TEST(EneBossUIConfigTest, KeepsItsElementAtTheFollowedObjectThroughTheBattleCamera) {
    OpponentWorld w;
    w.scene("S", R"({"objects": [
        {"name": "Pixel", "components": [{"type": "Camera"}]},
        {"name": "Boss", "position": [2, 1]},
        {"name": "UI", "components": [{"type": "Canvas"}], "children": [
          {"name": "Gauge", "components": [{"type": "RectTransform", "sizeDelta": [200, 40]},
            {"type": "EneBossUIConfig", "_TargetObj": "@Boss"}]}]}]})");
    w.frames(1);
    auto& camera = w.component<engine::Camera>("Pixel");
    auto& gauge = w.component<engine::RectTransform>("UI/Gauge");
    const auto expect = [&] {
        const engine::Vec3 at = w.object("Boss").transform().position();
        const engine::Vec2 screen = camera.worldToScreen({at.x + 0.1f, at.y + 0.1f, 0});
        EXPECT_NEAR(gauge.screenPosition().x, screen.x, 0.01);
        EXPECT_NEAR(gauge.screenPosition().y, screen.y, 0.01);
    };
    expect();
    w.object("Boss").transform().setPosition({-3, -1.5f, 0});
    w.frames(1);
    expect();
}

}  // namespace
