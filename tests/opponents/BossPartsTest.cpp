/*
 * Tests four small parts of a boss fight on their own: the random choice of motion, the warning
 * band, the gauge that follows a boss, and the gun. Each test builds a little scene from inline
 * JSON with just the objects its component needs, then advances frames by hand and reads back
 * parameters, texts, screen positions, tagged bullets and cues. The band and the gun have
 * fixtures, so each of their tests starts from a freshly built scene. Gun operations are called
 * directly, except in one test where an animation event on the boss has to reach the gun.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "OpponentWorld.hpp"
#include "opponents/DangerBand.hpp"
#include "opponents/EneBossBulletSetting.hpp"
#include "opponents/EneBossUIConfig.hpp"
#include "opponents/RandomBehaviour.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/SortieRecord.hpp"

using opponent_tests::OpponentWorld;

namespace {

// The single state leads back to itself at the end of its 0.02 seconds, so the behaviour is
// entered again and again. The parameter starts at -1, outside the valid range, so the first check
// fails unless a motion has been drawn by then.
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
        // kMotions is an exclusive bound: a draw equal to it would name a motion past the last
        // one.
        ASSERT_LT(motion, game::RandomBehaviour::kMotions);
        seen.insert(motion);
    }
    EXPECT_EQ(seen.size(), 6u) << "all six motions come up";
}

struct DangerBandTest : ::testing::Test {
    OpponentWorld w;

    void SetUp() override {
        // Both lines start with the text "old", so a band that forgot to clear them would be
        // noticed. _BossText has names for stage indexes 0 and 1 only, which the test of a stage
        // beyond the names relies on.
        w.scene("InGameScene", R"({"objects": [{"name": "Band", "components": [{"type": "Canvas"}, {"type": "CuePlayer"},
            {"type": "DangerBand", "_ShowText": ["@Band/Top", "@Band/Bottom"], "_BossText": ["メダマヤ", "Carbonara"]}],
          "children": [{"name": "Top", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "old", "color": [1, 0, 0, 1]}]},
                       {"name": "Bottom", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "old"}]}]}]})");
    }
    engine::Text& line(const char* name) { return w.component<engine::Text>(std::string("Band/") + name); }
    game::DangerBand& band() { return w.component<game::DangerBand>("Band"); }
    int count(const std::string& cue) const {
        // The list is held in a local so that begin() and end() belong to the same one.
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
    // The fade is nearly over at 0.74 seconds and back near full at 0.79, so a new pass has to
    // begin between the two.
    w.seconds(0.74);
    EXPECT_LT(line("Top").color.a, 0.2f);
    w.seconds(0.05);
    EXPECT_GT(line("Top").color.a, 0.9f) << "each pass starts again from full";
    band().ShowTextTop();  // again: one blink, not two on top of each other
    w.seconds(0.1);
    // A straight fade from 1 to 0 over 0.75 seconds would already be at about 0.87 here, so the
    // check also asks for a fade that starts slowly.
    EXPECT_GT(line("Top").color.a, 0.9f);
}

TEST_F(DangerBandTest, TypesTheStageBossNameALetterATenthOfASecondApart) {
    w.frames(1);
    // The band takes the stage from the shared current record, so the index has to be set before
    // ShowTextBottom is called.
    game::SortieRecord::current().stageIndex = 0;
    band().ShowTextBottom();
    // The first letter appears at once, without waiting a tenth of a second. Each of these letters
    // is three bytes in UTF-8, so the typing must advance by whole characters; a step of one byte
    // would show broken text.
    EXPECT_EQ(line("Bottom").text(), "メ");
    w.seconds(0.1);
    EXPECT_EQ(line("Bottom").text(), "メダ");
    // The fourth letter is due 0.3 seconds after the first, and 0.4 have passed by now, which
    // leaves some slack. Four cues for four letters means one for each, including the first.
    w.seconds(0.3);
    EXPECT_EQ(line("Bottom").text(), "メダマヤ");
    EXPECT_EQ(count("SE_In_UI_BossText"), 4);
    band().ShowTextEnd();
    EXPECT_EQ(line("Bottom").text(), "");
}

TEST_F(DangerBandTest, AStageBeyondTheNamesTypesNothing) {
    w.frames(1);
    // Two names make 0 and 1 the valid indexes, so 2 is the first one past the end. The half
    // second waited is longer than a four-letter name takes to type.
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
    // The expected point is worked out again from the boss's current position at each call, so the
    // same check serves before and after the move. The element sits 0.1 units right of and above
    // the boss: for a boss at (2, 1) it is the screen position of (2.1, 1.1).
    const auto expect = [&] {
        const engine::Vec3 at = w.object("Boss").transform().position();
        const engine::Vec2 screen = camera.worldToScreen({at.x + 0.1f, at.y + 0.1f, 0});
        EXPECT_NEAR(gauge.screenPosition().x, screen.x, 0.01);
        EXPECT_NEAR(gauge.screenPosition().y, screen.y, 0.01);
    };
    expect();
    w.object("Boss").transform().setPosition({-3, -1.5f, 0});
    // The move reaches the element when a frame runs, so checking straight after setPosition would
    // be too early.
    w.frames(1);
    expect();
}

}  // namespace

namespace {

// A boss with a gun on one of its parts: the gun's muzzle hangs below and ahead of it.
struct BossGunTest : ::testing::Test {
    OpponentWorld w;

    void SetUp() override {
        // The three bullets share one tag, so bullets() finds whichever was fired, while their
        // names tell which template it came from.
        for (const char* name : {"A", "B", "C"})
            w.content.addTemplate(std::string("test/Bullet") + name,
                                  std::string(R"({"name": "Bullet)") + name + R"(", "tag": "Ene_Bullet_01",
                "components": [{"type": "Body2D"}, {"type": "CircleCollider", "radius": 0.1, "layer": 9}]})");
        // The animator sits on Boss but the component it calls sits on the child Gun, so the event
        // names its target in "object".
        w.content.addAsset("animator", "test/GunClip", R"({"defaultState": "Idle", "states": {
            "Idle": {"length": 1, "loop": true},
            "Volley": {"length": 1, "events": [{"time": 0.1, "call": "EneBossBulletSetting.EneAttack02", "object": "Gun"}]}}})");
        // The muzzle is a child of Boss, not of Gun. With the boss at (3, 1) and the muzzle at
        // (-1, 0.5) from it, shots start at (2, 1.5).
        w.scene("S", R"({"objects": [{"name": "Boss", "position": [3, 1], "components": [
            {"type": "Animator", "controller": "animator:test/GunClip"}], "children": [
            {"name": "Muzzle", "position": [-1, 0.5]},
            {"name": "Gun", "components": [{"type": "CuePlayer"}, {"type": "EneBossBulletSetting",
              "_BulletPosition": "@Boss/Muzzle",
              "_EneBullet": ["template:test/BulletA", "template:test/BulletB", "template:test/BulletC"]}]}]}]})");
        w.frames(1);
    }
    game::EneBossBulletSetting& gun() { return w.component<game::EneBossBulletSetting>("Boss/Gun"); }
    std::vector<engine::GameObject*> bullets() const { return w.world.findAllWithTag("Ene_Bullet_01"); }
};

TEST_F(BossGunTest, EachAttackFiresItsTemplateFromTheMuzzleTurnedAQuarterWithTheShotCue) {
    struct Case {
        void (game::EneBossBulletSetting::*attack)();
        const char* bullet;
    };
    // The operations count from 01 and the template list from 0: EneAttack01 fires the first
    // entry, BulletA.
    const Case cases[] = {{&game::EneBossBulletSetting::EneAttack01, "BulletA"},
                          {&game::EneBossBulletSetting::EneAttack02, "BulletB"},
                          {&game::EneBossBulletSetting::EneAttack03, "BulletC"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bullet);
        // Clearing the recorded plays leaves just this attack's cue to compare.
        w.audio.clearPlays();
        (gun().*c.attack)();
        ASSERT_EQ(bullets().size(), 1u);
        engine::GameObject& bullet = *bullets().front();
        EXPECT_EQ(bullet.name(), c.bullet);
        EXPECT_EQ(bullet.transform().position(), (engine::Vec3{2, 1.5f, 0}));
        EXPECT_FLOAT_EQ(bullet.transform().rotation(), 90);
        EXPECT_EQ(w.cues(), std::vector<std::string>{"SE_In_Ene_Shoot"});
        // The next case expects exactly one bullet in the world, so this one is taken out first.
        w.world.pool().despawn(bullet);
    }
    // The muzzle goes where the boss goes.
    w.object("Boss").transform().setPosition({1, -1, 0});
    // No frame runs between the move and the shot, so the gun must read the muzzle's position as
    // it fires: (1 - 1, -1 + 0.5) gives (0, -0.5).
    gun().EneAttack01();
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(bullets().front()->transform().position(), (engine::Vec3{0, -0.5f, 0}));
}

TEST_F(BossGunTest, TheAttackAnimationReachesTheGunByName) {
    w.component<engine::Animator>("Boss").play("Volley");
    // The event lies at 0.1 seconds in a one-second clip, so by 0.3 it has fired once. It calls
    // EneAttack02, hence BulletB.
    w.seconds(0.3);
    ASSERT_EQ(bullets().size(), 1u);
    EXPECT_EQ(bullets().front()->name(), "BulletB");
}

TEST_F(BossGunTest, RushAndWarningMovesPlayTheBossesCuesAndFireNothing) {
    struct Case {
        void (game::EneBossBulletSetting::*move)();
        const char* cue;
    };
    const Case cases[] = {{&game::EneBossBulletSetting::EneRushAttack, "SE_In_Ene_Boss_Rush"},
                          {&game::EneBossBulletSetting::EneRushAttack02, "SE_In_Ene_Boss_Rush02"},
                          {&game::EneBossBulletSetting::EneRushAttack03, "SE_In_Ene_Boss_Rush03"},
                          {&game::EneBossBulletSetting::EneAttackMedamaya, "SE_In_UI_Caution"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cue);
        w.audio.clearPlays();
        (gun().*c.move)();
        EXPECT_EQ(w.cues(), std::vector<std::string>{c.cue});
    }
    // Nothing is despawned inside the loop, so a bullet from any of the four moves would still be
    // found here.
    EXPECT_TRUE(bullets().empty());
}

TEST_F(BossGunTest, ANumberBeyondTheListPlaysTheCueFiresNothingAndSaysWhichGun) {
    // The list holds three templates, so 3 and -1 lie just outside its two ends. Both calls still
    // play a cue, which makes two, and the log gives the gun's path so that the faulty object can
    // be found in the scene.
    gun().BossBulletShot(3);
    gun().BossBulletShot(-1);
    EXPECT_TRUE(bullets().empty());
    EXPECT_EQ(w.cues().size(), 2u);
    EXPECT_TRUE(w.loggedContaining("Boss/Gun"));
}

}  // namespace
