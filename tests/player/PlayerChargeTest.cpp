/*
 * Holds and releases the fire finger and checks when a charge starts, completes, cancels or
 * stalls. While the finger is down a timer grows each frame; on release the timer decides between
 * a charge shot and a cancel, and a cancelled press may still count as a tap. Some tests go
 * through real pointer input, while others set the timer and flag directly to hit a threshold
 * exactly. Gauge, sounds, effects and vibration are read along the way.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "PlayerWorld.hpp"
#include "frontend/ItemSelect.hpp"
#include "platform/engine/ParticleEffect.hpp"

using game::PlayerBasicSetting;
using player_tests::PlayerWorld;

namespace {

constexpr engine::Vec2 kChargeArea{1400, 540};  // world (2.2, 0)

struct PlayerChargeTest : ::testing::Test {
    PlayerWorld w;
    // Refers into w, so it must be declared after it.
    engine::Input& input = w.world.input();

    PlayerBasicSetting& p() { return w.player(); }
    bool emitting(const std::string& path) {
        return w.object("Shooting_Player/" + path).get<engine::ParticleEffect>()->emitting();
    }
    // A burst gives out its particles at once; they then live out their lives.
    bool burst(const std::string& path) {
        return w.object("Shooting_Player/" + path).get<engine::ParticleEffect>()->alive();
    }
    bool guideLineShown() { return w.object("Shooting_Player/GuideLine").activeSelf(); }
    std::size_t chargeShots() const { return w.active("Player_Bullet_02").size(); }
    std::size_t normalShots() const { return w.active("Player_Bullet_01").size(); }
    // Runs one frame itself, which counts towards the time held.
    void press() {
        input.pointerDown(0, kChargeArea);
        w.frames(1);
    }
    // The frame after lifting is needed for the character to act on the release.
    void release() {
        input.pointerUp(0, kChargeArea);
        w.frames(1);
    }
};

TEST_F(PlayerChargeTest, HeldPressBuildsCompletesAndReleasesAChargeShot) {
    w.battle();
    press();
    EXPECT_TRUE(p()._Flag_BulletCharge);
    // With the frame in press() this makes 23 frames, or 23/60 = 0.383 s. The charge shows itself
    // only later, so a quick tap causes no charge sound or guide line.
    w.frames(22);  // 0.383 s held
    EXPECT_FALSE(guideLineShown());
    EXPECT_EQ(w.count("SE_In_Player_ChargeStart"), 0);

    w.frames(2);  // 0.417 s: building
    EXPECT_TRUE(guideLineShown());
    EXPECT_TRUE(emitting("ChargeEffects/Building"));
    EXPECT_EQ(w.count("SE_In_Player_ChargeStart"), 1);
    w.frames(40);
    EXPECT_EQ(w.count("SE_In_Player_ChargeStart"), 1) << "the charge-start sound plays once";
    EXPECT_TRUE(w.vibration.buzzes().empty());

    // The frames add up to 95, a little past the 90 that 1.5 s takes.
    w.frames(30);  // 1.583 s: complete
    EXPECT_FALSE(emitting("ChargeEffects/Building"));
    EXPECT_TRUE(emitting("ChargeEffects/Complete"));
    w.frames(10);
    // Ten frames after completion there is still just one buzz, so it is given once and not on
    // each frame.
    EXPECT_EQ(w.vibration.buzzes(), (std::vector<std::chrono::milliseconds>{std::chrono::milliseconds(3)}));
    EXPECT_EQ(normalShots(), 0u);

    release();
    // Asserted, because the next line takes the first element.
    ASSERT_EQ(chargeShots(), 1u);
    const engine::GameObject& bullet = *w.active("Player_Bullet_02")[0];
    EXPECT_EQ(bullet.get<engine::Body2D>()->velocity(), engine::Vec2(9, 0));
    EXPECT_EQ(w.player()._BulletClone_Normal.get(), &bullet);
    EXPECT_EQ(w.count("SE_In_Player_ChargeShoot"), 1);
    EXPECT_FALSE(emitting("ChargeEffects/Complete"));
    EXPECT_TRUE(burst("ChargeEffects/Release"));
    EXPECT_FALSE(guideLineShown());
    // A charge shot costs 150, taken here from a full gauge of 280.
    EXPECT_FLOAT_EQ(w.gauge(), 130);
    EXPECT_EQ(p()._ChargeTimeKeeper, 0);
    EXPECT_EQ(normalShots(), 0u) << "the lifted finger of a charge is no tap";
}

TEST_F(PlayerChargeTest, ReleaseJustShortOfTheChargeTimeCancelsAndAtItFiresWhateverTheGauge) {
    struct Case {
        float held;
        std::size_t chargeShots;
        float gaugeAfter;
    };
    // The gauge of 50 is less than the cost of 150, yet the shot fires and leaves −100. A
    // cancelled charge costs nothing.
    const Case cases[] = {{1.49f, 0, 50}, {1.5f, 1, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.held);
        PlayerWorld fresh;
        fresh.battle();
        fresh.setGauge(50);
        PlayerBasicSetting& player = fresh.player();
        // Set directly, so that no rounding from adding up frames blurs the threshold.
        player._ChargeTimeKeeper = c.held;
        player._Flag_BulletCharge = false;
        player.PlayerChargeShoot();
        EXPECT_EQ(fresh.active("Player_Bullet_02").size(), c.chargeShots);
        EXPECT_FLOAT_EQ(fresh.gauge(), c.gaugeAfter);
        // The timer is cleared on both paths, so the next press starts from nothing.
        EXPECT_EQ(player._ChargeTimeKeeper, 0);
    }
}

TEST_F(PlayerChargeTest, ShortPressCancelsTheChargeAndFiresAsATap) {
    w.battle();
    press();
    // Long enough for the charge to show and sound, but far short of completing.
    w.seconds(0.5);
    ASSERT_TRUE(guideLineShown());
    // Copied before the release, so the later check is about this sound whatever the field holds
    // by then.
    const engine::CueHandle chargeSound = p()._SoundEffectPlayback;
    ASSERT_EQ(w.audio.status(chargeSound), engine::CueStatus::Playing);

    release();
    EXPECT_EQ(w.audio.status(chargeSound), engine::CueStatus::Removed);
    EXPECT_FALSE(guideLineShown());
    EXPECT_FALSE(emitting("ChargeEffects/Building"));
    EXPECT_EQ(chargeShots(), 0u);
    EXPECT_EQ(normalShots(), 1u);
    // Only the tap is paid for: 280 less 40.
    EXPECT_FLOAT_EQ(w.gauge(), 240);
}

TEST_F(PlayerChargeTest, ChargeStallsWhileTheGaugeIsAtTheShotCost) {
    w.battle();
    // Exactly the cost of a normal shot. The gauge has to be above it, as neither a charge nor a
    // tap comes of this press.
    w.setGauge(40);
    press();
    w.seconds(2);
    EXPECT_EQ(p()._ChargeTimeKeeper, 0);
    EXPECT_FALSE(guideLineShown());
    release();
    EXPECT_EQ(chargeShots(), 0u);
    EXPECT_EQ(normalShots(), 0u);
    // The gauge has not grown in two seconds, so the amounts in these tests need no allowance for
    // a refill.
    EXPECT_FLOAT_EQ(w.gauge(), 40);
}

TEST(PlayerChargeTiming, AChargeCompletesOnTheFrameItsTimeIsReachedAtSixtyFramesPerSecond) {
    struct Case {
        const char* name;
        int sortieItem;
        int framesHeld;
        std::size_t chargeShots;
    };
    // Adding up ninety frame times in floating point can end a hair below 1.5. The full-time cases
    // make sure that such rounding does not cost the player a frame.
    const Case cases[] = {
        {"1.5 s less one frame", 0, 89, 0},
        {"1.5 s", 0, 90, 1},
        {"ketchup, 1.0 s less one frame", 3, 59, 0},
        {"ketchup, 1.0 s", 3, 60, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld fresh;
        // Has to be set before battle(), so that the character starts with the item.
        game::ItemSelect::_Sortie_01 = c.sortieItem;
        fresh.battle();
        fresh.world.input().pointerDown(0, kChargeArea);
        // The finger goes down without a frame of its own, so framesHeld is the whole time held.
        fresh.frames(c.framesHeld);
        fresh.world.input().pointerUp(0, kChargeArea);
        fresh.frames(1);
        EXPECT_EQ(fresh.active("Player_Bullet_02").size(), c.chargeShots);
    }
}

TEST_F(PlayerChargeTest, KetchupChargesInOneSecondWithItsOwnSoundAndEffects) {
    struct Case {
        const char* name;
        int sortieItem;
        nlohmann::json fields;
    };
    // Item 3 can come from the selection or, with nothing selected, from the development fields.
    // Both must lead to the same set-up.
    const Case cases[] = {
        {"equipped", 3, nlohmann::json::object()},
        {"development start", 0, {{"_DebugStart", true}, {"_DebugItemID", 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerWorld fresh;
        game::ItemSelect::_Sortie_01 = c.sortieItem;
        fresh.battle(c.fields);
        PlayerBasicSetting& player = fresh.player();
        EXPECT_EQ(player._ID_SelectItem01, 3);
        EXPECT_FLOAT_EQ(player._ChargeTime, 1.0f);
        EXPECT_EQ(player._ChargeStartSe, "SE_In_Player_ChargeStart_Short");
        // Compares addresses, so it must be the very object from the quick set and not one that
        // looks like it.
        EXPECT_EQ(&player._ChargeEffect[0]->gameObject(), &fresh.object("Shooting_Player/QuickChargeEffects/Building"));

        fresh.world.input().pointerDown(0, kChargeArea);
        fresh.seconds(0.5);
        EXPECT_EQ(fresh.count("SE_In_Player_ChargeStart_Short"), 1);
        EXPECT_EQ(fresh.count("SE_In_Player_ChargeStart"), 0);
        // Past ketchup's 1.0 s but well short of the usual 1.5 s, so only the shorter charge time
        // can have completed it.
        fresh.seconds(0.55);  // 1.05 s held
        const auto* complete = fresh.object("Shooting_Player/QuickChargeEffects/Complete").get<engine::ParticleEffect>();
        EXPECT_TRUE(complete->emitting());
        fresh.world.input().pointerUp(0, kChargeArea);
        fresh.frames(1);
        EXPECT_EQ(fresh.active("Player_Bullet_02").size(), 1u);
    }
}

}  // namespace
