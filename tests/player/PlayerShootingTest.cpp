/*
 * Drives the character with simulated fingers and checks when a tap becomes a shot, where it flies
 * and what it costs. A tap takes two frames: the finger goes down in one and lifts in the next,
 * and the lift fires. The bar in this scene has no refill component, so a gauge reading shows the
 * cost of the shots directly, starting from 280. Start-up reads static and saved values, so tests
 * that concern start-up set them before battle(), while others change them afterwards.
 */
#include <gtest/gtest.h>

#include "PlayerWorld.hpp"
#include "frontend/ItemSelect.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/ParticleEffect.hpp"

using game::PlayerBasicSetting;
using player_tests::PlayerWorld;

namespace {

constexpr engine::Vec2 kMiddle{960, 540};  // world (0, 0), inside the shooting area

// The world is built with the fixture but no scene is loaded, which leaves a test room to set
// start-up values before it calls battle().
struct PlayerShootingTest : ::testing::Test {
    PlayerWorld w;
    std::size_t normalShots() const { return w.active("Player_Bullet_01").size(); }
};

// The values set here are the opposite of what start-up should leave: the shot flag goes from
// false to true and the debug gauge from 1 to 0.
TEST_F(PlayerShootingTest, StartUpTakesTheItemCostumeAndClearsTheDebugGauge) {
    game::ItemSelect::_Sortie_01 = 2;
    PlayerBasicSetting::_IgnorePlayerShot = false;
    w.save().activeDressup().set(3);
    w.save().debugMaxShootGage().set(1);
    w.battle();
    w.frames(1);

    EXPECT_EQ(w.player()._ID_SelectItem01, 2);
    EXPECT_TRUE(PlayerBasicSetting::_IgnorePlayerShot);
    EXPECT_EQ(w.save().debugMaxShootGage().get(), 0);
    EXPECT_EQ(w.player()._ChargeStartSe, "SE_In_Player_ChargeStart");
    EXPECT_FLOAT_EQ(w.player()._ChargeTime, 1.5f);
    EXPECT_EQ(w.playerObject().get<engine::Animator>()->getInteger("DressupID"), 3);
    // Costumes are switched by scale: with costume 3 worn, Costume_3 has an x scale of 1 and the
    // other seven have 0.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(w.object("Shooting_Player/Body/Costume_" + std::to_string(k)).transform().localScale().x, k == 3 ? 1 : 0)
            << k;
    EXPECT_TRUE(engine::Log::lines().empty()) << engine::Log::lines().front();
}

// With another scene name start-up leaves the flag false, and a tap then fires nothing. Despite
// its name, the flag has to be true for shots to be fired.
TEST_F(PlayerShootingTest, ShootingStaysAsItWasOutsideTheBattleScene) {
    PlayerBasicSetting::_IgnorePlayerShot = false;
    w.battle({}, {}, "TutorialScene");
    EXPECT_FALSE(PlayerBasicSetting::_IgnorePlayerShot);
    w.tapAndLift(kMiddle);
    EXPECT_EQ(normalShots(), 0u);
}

TEST_F(PlayerShootingTest, TapFiresTowardThePointAndCostsOneShot) {
    w.battle();
    // The offset is (2.4, 1.8) with length 3, so the direction is (0.8, 0.6) and a speed of 9
    // gives (7.2, 5.4).
    const engine::Vec2 target{-1.2f, 1.8f};  // 3-4-5 from the character at (−3.6, 0)
    w.tapScreen(PlayerWorld::screenOf(target));
    w.frames(1);
    EXPECT_EQ(w.object("Shooting_Player/TapEffectDown").transform().position(), engine::Vec3(target));
    EXPECT_TRUE(w.object("Shooting_Player/TapEffectDown").get<engine::ParticleEffect>()->alive());
    EXPECT_EQ(normalShots(), 0u) << "a shot fires when the finger lifts";
    w.frames(1);

    ASSERT_EQ(normalShots(), 1u);
    engine::GameObject& bullet = *w.active("Player_Bullet_01")[0];
    EXPECT_EQ(w.player()._BulletClone_Normal.get(), &bullet);
    const engine::Vec2 v = bullet.get<engine::Body2D>()->velocity();
    EXPECT_NEAR(v.x, 9 * 0.8f, 1e-4);
    EXPECT_NEAR(v.y, 9 * 0.6f, 1e-4);
    EXPECT_NEAR(w.player().mouseWorldPos.x, target.x, 1e-5);
    EXPECT_NEAR(w.player().mouseWorldPos.y, target.y, 1e-5);
    EXPECT_EQ(w.object("Shooting_Player/TapEffectUp").transform().position(), engine::Vec3(target));
    // One normal shot costs 40: 280 − 40 = 240.
    EXPECT_FLOAT_EQ(w.gauge(), 240);
    EXPECT_EQ(w.count("SE_In_Player_Shoot"), 1);
    // The cool-down was set to 0.15 s and has run for the rest of the frame once.
    EXPECT_NEAR(w.player()._TimeKeeper, 0.15f - PlayerWorld::kFrame, 1e-6);
}

TEST_F(PlayerShootingTest, SecondTapInsideTheCoolDownIsDroppedNotQueued) {
    w.battle();
    w.tapAndLift(kMiddle);
    w.frames(4);
    w.tapAndLift(kMiddle);  // lifted 6 frames = 0.1 s after the first
    EXPECT_EQ(normalShots(), 1u);
    EXPECT_FLOAT_EQ(w.gauge(), 240);
    // A full second is far beyond the 0.15 s cool-down, so a queued tap would have fired by now.
    w.seconds(1);
    EXPECT_EQ(normalShots(), 1u);
    w.tapAndLift(kMiddle);
    EXPECT_EQ(normalShots(), 2u);
}

// Both lifts reach the player in the same frame. Two shots would leave the gauge at 200 and play
// the cue twice.
TEST_F(PlayerShootingTest, TwoFingersLiftedInOneFrameFireOneShot) {
    w.battle();
    engine::Input& input = w.world.input();
    input.pointerDown(0, kMiddle);
    input.pointerDown(1, {1200, 300});
    w.frames(1);
    input.pointerUp(0, kMiddle);
    input.pointerUp(1, {1200, 300});
    w.frames(1);
    EXPECT_EQ(normalShots(), 1u);
    EXPECT_FLOAT_EQ(w.gauge(), 240);
    EXPECT_EQ(w.count("SE_In_Player_Shoot"), 1);
}

TEST_F(PlayerShootingTest, ShootingAreaEdges) {
    struct Case {
        engine::Vec2 screen;
        bool fires;
    };
    // World x is (screen x − 960) / 200, so 390 gives −2.85 and 392 gives −2.84. The edge values
    // themselves still fire.
    const Case cases[] = {
        {{390, 540}, false},  // x = −2.85
        {{392, 540}, true},   // x = −2.84, the left edge
        {{960, 900}, true},   // y = 1.8, the top edge
        {{960, 902}, false},  // y = 1.81
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << ", " << c.screen.y);
        // A new world for each case keeps the cool-down and the gauge cost of one tap from
        // affecting the next.
        PlayerWorld fresh;
        fresh.battle();
        fresh.tapAndLift(c.screen);
        EXPECT_EQ(fresh.active("Player_Bullet_01").size(), c.fires ? 1u : 0u);
        EXPECT_FLOAT_EQ(fresh.gauge(), c.fires ? 240 : 280) << "a refused tap costs nothing";
    }
}

// Six shots take 240 and leave 40. The seventh is refused although 40 would just cover it, so the
// gauge has to hold more than the price of a shot.
TEST_F(PlayerShootingTest, FullGaugePaysSixShotsAndRefusesTheSeventh) {
    w.battle();
    for (int shot = 1; shot <= 7; ++shot) {
        w.tapAndLift(kMiddle);
        // With the two frames of the tap, lifts are 12 frames or 0.2 s apart, so a refusal here
        // comes from the gauge.
        w.frames(10);  // past the cool-down
    }
    EXPECT_EQ(normalShots(), 6u);
    EXPECT_FLOAT_EQ(w.gauge(), 40);
    EXPECT_EQ(w.count("SE_In_Player_Shoot"), 6);
}

TEST_F(PlayerShootingTest, ShootingStarGaugeStaysFullAfterNormalShotsButChargeShotsStillCost) {
    w.battle();
    // Set after battle(), because start-up in this scene clears the flag again.
    w.save().debugMaxShootGage().set(1);
    w.tapAndLift(kMiddle);
    EXPECT_EQ(normalShots(), 1u);
    EXPECT_FLOAT_EQ(w.gauge(), 280);

    PlayerBasicSetting& p = w.player();
    // Pretends that the charge has been held for its full time, then fires directly without a
    // pointer. The cost is 150: 280 − 150 = 130, even with the flag set.
    p._ChargeTimeKeeper = p._ChargeTime;
    p.PlayerChargeShoot();
    EXPECT_FLOAT_EQ(w.gauge(), 130);
}

TEST_F(PlayerShootingTest, NoShotWhileTimeStandsStillOrShootingIsOff) {
    w.battle();
    // Two refusals follow, one by stopped time and one by the flag. The shot count and gauge are
    // read after both, so a shot from either would show.
    w.world.time().setTimeScale(0);
    w.tapAndLift(kMiddle);
    EXPECT_FALSE(w.object("Shooting_Player/TapEffectDown").get<engine::ParticleEffect>()->alive());
    w.world.time().setTimeScale(1);
    PlayerBasicSetting::_IgnorePlayerShot = false;
    w.tapAndLift(kMiddle);
    EXPECT_EQ(normalShots(), 0u);
    EXPECT_FLOAT_EQ(w.gauge(), 280);

    PlayerBasicSetting::_IgnorePlayerShot = true;
    // The same tap now fires, which proves that the earlier refusals came from the two conditions
    // and left nothing blocked.
    w.tapAndLift(kMiddle);
    EXPECT_EQ(normalShots(), 1u);
}

}  // namespace
