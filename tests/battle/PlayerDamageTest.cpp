/*
 * Lets objects with given tags touch the player and checks what becomes of lives, protection,
 * shield, star and the game over. The tag decides the outcome: harmless ones do nothing, items
 * help, and other contacts cost a life unless a shield, a star or a running protection stops them.
 * The timed tests step to just before and just after an expected moment, so a wait can't be
 * changed without working out its checks again. One touch itself takes 3 frames, about 0.05 s,
 * which counts toward those times.
 */
#include <gtest/gtest.h>

#include "BattleWorld.hpp"
#include "battle/BulletGauge.hpp"
#include "battle/InGameUIManager.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "frontend/ItemSelect.hpp"
#include "platform/engine/ParticleEffect.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "state/SaveData.hpp"

using battle_tests::BattleWorld;
using game::InGameUIManager;
using game::PlayerBasicSetting;

namespace {

struct PlayerDamageTest : ::testing::Test {
    BattleWorld w;

    PlayerBasicSetting& player() { return *w.object("Shooting_Player").get<PlayerBasicSetting>(); }
    engine::GameObject& playerObject() { return w.object("Shooting_Player"); }
    InGameUIManager& ui() { return *w.object("UIManager").get<InGameUIManager>(); }
    bool touchable() { return playerObject().get<engine::Collider2D>()->enabled(); }
    bool gameOverShown() { return w.object("Canvas_InGame/GameOverPopup").activeSelf(); }
    int heartsShown() {
        int n = 0;
        for (int i = 1; i <= 4; ++i) n += w.object("Canvas_InGame/Hearts/Life_" + std::to_string(i)).activeSelf();
        return n;
    }
    engine::ParticleEffect& effect(const std::string& name) {
        return *w.object("Shooting_Player/StatusEffects/" + name).get<engine::ParticleEffect>();
    }
    // The looping aura and shield run while they are on; the bursts leave particles behind.
    bool effectPlaying(const std::string& name) { return effect(name).emitting(); }
    bool burstShown(const std::string& name) { return effect(name).alive(); }
    float pictureAlpha() { return w.object("Shooting_Player/Body/Costume_0").get<engine::SpriteRenderer>()->color.a; }
    int debugGauge() { return game::SaveData::of(w.world).debugMaxShootGage().get(); }
};

TEST_F(PlayerDamageTest, EveryContactOutsideTheHarmlessTagsCostsALifeAndProtects) {
    struct Case {
        const char* tag;
        bool harms;
    };
    // Harmless tags are the exception and harm is the default, which is why tags as different as
    // an enemy, a gimmick and Respawn cost a life. The item pickups have tests of their own.
    const Case cases[] = {
        {"Player_Bullet_01", false}, {"Player_Bullet_02", false},   {"Gimmick_NoDamage", false},
        {"Gimmick_Disability", false}, {"Gimmick_ItemMeteor", false}, {"Gimmick_ItemMeteorAnimation", false},
        {"Ene001_Yudetama", true},   {"Ene_Bullet_02", true},       {"Gimmick_Normal", true},
        {"Gimmick_CactusFlower", true}, {"Respawn", true},          {"Ene103_Carbonara", true},
        {"Ene301_DjTKG", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        w.quietBattle();
        // The cue count is taken before the touch and only the difference is compared, so sounds
        // from earlier passes don't matter.
        const int cues = w.count("SE_In_Player_Damage");
        w.touchPlayer(c.tag);
        EXPECT_EQ(InGameUIManager::_LifeGage, c.harms ? 2 : 3);
        EXPECT_EQ(heartsShown(), c.harms ? 2 : 3);
        EXPECT_EQ(PlayerBasicSetting::_PlayerDamageCount, c.harms ? 1 : 0);
        EXPECT_EQ(w.count("SE_In_Player_Damage") - cues, c.harms ? 1 : 0);
        EXPECT_EQ(player()._InvisiblePlayer_Flag, c.harms);
    }
}

TEST_F(PlayerDamageTest, TheProtectionLastsOneAndAHalfSecondsWhileTheBlinkGoesOnLonger) {
    w.quietBattle();
    w.touchPlayer("Ene001_Yudetama");  // 3 frames
    w.seconds(1.3);
    w.touchPlayer("Ene_Bullet_01");  // within 1.5 s: ignored
    EXPECT_EQ(InGameUIManager::_LifeGage, 2);
    EXPECT_TRUE(player()._InvisiblePlayer_Flag);
    // Each touch adds about 0.05 s: 0.05 + 1.3 + 0.05 + 0.2 = 1.6 s, past the protection but
    // before the blink ends at 2.2 s.
    w.seconds(0.2);
    EXPECT_FALSE(player()._InvisiblePlayer_Flag);
    EXPECT_TRUE(touchable());
    w.touchPlayer("Ene_Bullet_01");  // at 1.6 s the blink still runs, the protection is over
    EXPECT_EQ(InGameUIManager::_LifeGage, 1);
    EXPECT_EQ(PlayerBasicSetting::_PlayerDamageCount, 2);
}

TEST_F(PlayerDamageTest, TheBlinkAlternatesTenthsOfASecondAndEndsVisibleAfterTwoPointTwoSeconds) {
    w.quietBattle();
    // Called directly, so no time has passed at the first check. The picture is hidden in the
    // tenths starting at 0, 0.2, 0.4 and so on up to 2.0, eleven in all, and visible in between;
    // 2.05 s is therefore hidden, 2.15 s visible, and at 2.2 s the blink stops.
    player().InvisiblePlayer();
    EXPECT_EQ(pictureAlpha(), 0);
    w.seconds(0.1);
    EXPECT_EQ(pictureAlpha(), 1);
    w.seconds(0.1);
    EXPECT_EQ(pictureAlpha(), 0);
    w.seconds(1.85);  // 2.05 s: the eleventh hidden tenth
    EXPECT_EQ(pictureAlpha(), 0);
    w.seconds(0.1);
    EXPECT_EQ(pictureAlpha(), 1);
    w.seconds(0.5);
    EXPECT_EQ(pictureAlpha(), 1);
}

TEST_F(PlayerDamageTest, AShieldAbsorbsOneHitWithTheGuardSoundAndStillProtects) {
    w.quietBattle();
    w.touchPlayer("Item_Shield");
    EXPECT_TRUE(player()._Flag_Shield);
    EXPECT_TRUE(effectPlaying("Shield"));
    EXPECT_EQ(w.count("SE_In_Item_03"), 1);
    w.touchPlayer("Ene002_Tamagoya");
    EXPECT_EQ(w.count("SE_In_Player_Guard"), 1);
    EXPECT_EQ(w.count("SE_In_Player_Damage"), 0);
    EXPECT_FALSE(player()._Flag_Shield);
    EXPECT_FALSE(effectPlaying("Shield"));
    EXPECT_EQ(InGameUIManager::_LifeGage, 3);
    EXPECT_EQ(PlayerBasicSetting::_PlayerDamageCount, 0);
    // An absorbed hit starts the same protection as a real one, so this touch costs nothing; 1.5 s
    // later shield and protection are both gone and the next hit takes a life.
    w.touchPlayer("Ene002_Tamagoya");
    EXPECT_EQ(InGameUIManager::_LifeGage, 3) << "protected after the absorbed hit";
    w.seconds(1.5);
    w.touchPlayer("Ene002_Tamagoya");
    EXPECT_EQ(InGameUIManager::_LifeGage, 2);
}

TEST_F(PlayerDamageTest, ASecondShieldRenewsAndDoesNotAdd) {
    w.quietBattle();
    w.touchPlayer("Item_Shield");
    w.touchPlayer("Item_Shield");
    // The value is how many hits the shield still takes; two pickups in a row leave 1, not 2.
    EXPECT_EQ(player()._ShieldDamage, 1);
}

TEST_F(PlayerDamageTest, TheStarMakesTheCharacterInvincibleWithItsMusicForTenAndAHalfSeconds) {
    w.quietBattle();
    w.touchPlayer("Item_ShootingStar");
    EXPECT_EQ(playerObject().tag(), "Player_Invincible");
    // The star holds this setting in the save data at 1 while it runs; the check for 0 at the end
    // matters because saved data would otherwise carry the value on.
    EXPECT_EQ(debugGauge(), 1);
    EXPECT_TRUE(effectPlaying("StarAura"));
    EXPECT_EQ(w.count("BGM_In_Star"), 1);
    EXPECT_EQ(w.count("SE_In_Item_01"), 1);
    w.touchPlayer("Ene004_MrSushi");
    EXPECT_EQ(InGameUIManager::_LifeGage, 3);
    EXPECT_EQ(w.count("SE_In_Player_Damage"), 0);
    EXPECT_FALSE(player()._InvisiblePlayer_Flag) << "a hit during the star does nothing at all";
    // The two touches add about 0.1 s: at roughly 11.4 s the star still holds and at 11.7 s it is
    // over, which brackets the end at 11.5 s.
    w.seconds(11.3);  // 10 s of star, then it ends 1.5 s later
    EXPECT_EQ(playerObject().tag(), "Player_Invincible");
    EXPECT_TRUE(player()._Flag_Star);
    w.seconds(0.3);
    EXPECT_EQ(playerObject().tag(), "Player");
    EXPECT_FALSE(player()._Flag_Star);
    EXPECT_FALSE(effectPlaying("StarAura"));
    EXPECT_EQ(debugGauge(), 0);
}

TEST_F(PlayerDamageTest, ASecondStarFourSecondsInGivesTenSecondsAgainWithoutRestartingTheMusic) {
    w.quietBattle();
    w.touchPlayer("Item_ShootingStar");
    w.seconds(4);
    w.touchPlayer("Item_ShootingStar");
    // _EnableStarTime is the time left; a renewed star sets it back to about 10 rather than adding
    // to the remaining 6, which would give about 16.
    EXPECT_NEAR(player()._EnableStarTime, 10, 0.05);
    EXPECT_EQ(w.count("BGM_In_Star"), 1);
    EXPECT_EQ(w.count("SE_In_Item_01"), 2);
    w.seconds(11.3);
    EXPECT_TRUE(player()._Flag_Star) << "4 s + 11.3 s: the renewed star ends at 4 + 11.5";
    w.seconds(0.4);
    EXPECT_FALSE(player()._Flag_Star);
}

TEST_F(PlayerDamageTest, AStarTakenWhileTheLastOneRunsOutLastsItsFullTimeWithItsMusic) {
    w.quietBattle();
    w.touchPlayer("Item_ShootingStar");
    // The first star would end at 11.5 s, one second after the second pickup, and that end must no
    // longer take effect. 9 s after the pickup the new star has to be running; 12 s after it, past
    // its own 11.5 s, it has to be over.
    w.seconds(10.5);  // the time is out, the end is pending
    EXPECT_TRUE(player()._Flag_Star);
    w.touchPlayer("Item_ShootingStar");
    EXPECT_EQ(w.count("BGM_In_Star"), 2) << "the star music comes back";
    w.seconds(9);
    EXPECT_TRUE(player()._Flag_Star) << "the pending end of the old star does not cut the new one short";
    EXPECT_EQ(playerObject().tag(), "Player_Invincible");
    w.seconds(3);
    EXPECT_FALSE(player()._Flag_Star);
    EXPECT_EQ(playerObject().tag(), "Player");
}

TEST_F(PlayerDamageTest, RecoveryGivesALifeUpToTheMaximumAndAlwaysItsSoundAndSparkle) {
    struct Case {
        int equipment;
        int livesBefore;
        int livesAfter;
    };
    const Case cases[] = {{0, 2, 3}, {0, 3, 3}, {2, 3, 4}, {2, 4, 4}, {1, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.equipment << " lives " << c.livesBefore);
        game::ItemSelect::_Sortie_01 = c.equipment;
        w.quietBattle();
        // Has to come after quietBattle, which resets the lives. The number is written without a
        // hit, so the heart check also shows that the hearts follow it after the pickup.
        InGameUIManager::_LifeGage = c.livesBefore;
        const int cues = w.count("SE_In_Item_02");
        w.touchPlayer("Item_Recovery");
        EXPECT_EQ(InGameUIManager::_LifeGage, c.livesAfter);
        EXPECT_EQ(heartsShown(), c.livesAfter);
        EXPECT_EQ(w.count("SE_In_Item_02"), cues + 1);
        EXPECT_TRUE(burstShown("Recovery"));
    }
}

TEST_F(PlayerDamageTest, DuvivozarFillsTheGauge) {
    w.quietBattle();
    player().setGauge(12);
    w.touchPlayer("Item_Duvivozar");
    EXPECT_GE(player().gauge(), game::BulletGauge::kFull);
    EXPECT_EQ(w.count("SE_In_Item_04"), 1);
    EXPECT_TRUE(burstShown("GaugeRefill"));
}

TEST_F(PlayerDamageTest, PickupsStillWorkDuringTheProtection) {
    w.quietBattle();
    w.touchPlayer("Ene001_Yudetama");
    // Protection has to ignore harm and not contact as such: lives go from 3 to 2 and back to 3
    // well inside the 1.5 s.
    w.touchPlayer("Item_Recovery");
    EXPECT_EQ(InGameUIManager::_LifeGage, 3);
}

TEST_F(PlayerDamageTest, TheThirdHitDestroysTheCharacterAndTheGameOverOpensHalfASecondLater) {
    w.quietBattle();
    for (int i = 0; i < 2; ++i) {
        w.touchPlayer("Ene001_Yudetama");
        w.seconds(1.6);
    }
    w.touchPlayer("Ene001_Yudetama");  // 3 frames of the half second
    EXPECT_EQ(InGameUIManager::_LifeGage, 0);
    EXPECT_EQ(w.count("SE_In_Player_Destroy"), 1);
    EXPECT_FALSE(touchable());
    // At 60 frames a second 28 frames are 0.467 s, and 3 more make 0.517 s, so the popup must open
    // between the two checks. Time keeps running until then and stops together with it.
    w.frames(25);  // 28 frames: just under 0.5 s
    EXPECT_FALSE(gameOverShown());
    EXPECT_EQ(w.world.time().timeScale(), 1);
    w.frames(3);
    EXPECT_TRUE(gameOverShown());
    EXPECT_TRUE(w.object("Canvas_InGame/Dim").activeSelf());
    EXPECT_FALSE(w.object("Shooting_Player/Controls").activeSelf());
    EXPECT_FALSE(w.object("Shooting_Player/Body").activeSelf()) << "the picture is gone";
    EXPECT_EQ(w.world.time().timeScale(), 0);
    EXPECT_EQ(PlayerBasicSetting::_PlayerDamageCount, 3);
}

TEST_F(PlayerDamageTest, AFallenBossLeavesTheCharacterUntouchable) {
    w.quietBattle();
    // The name reads like a question, but the call changes state: it switches the collider off.
    player().isInvinciblePlayer();
    EXPECT_FALSE(touchable());
}

TEST_F(PlayerDamageTest, TheDjWarningShowsTheIconForTwoSecondsAndDarkensTheScreen) {
    w.quietBattle();
    auto& overlay = *w.object("Stage/BlackOverlay").get<engine::SpriteRenderer>();
    player().ShowIcon();
    EXPECT_TRUE(w.object("Canvas_InGame/DjWarning").activeSelf());
    EXPECT_EQ(w.count("SE_In_UI_Caution"), 1);
    w.seconds(1);
    EXPECT_NEAR(overlay.color.a, 0.6f, 0.02f);
    w.seconds(1.05);
    EXPECT_FALSE(w.object("Canvas_InGame/DjWarning").activeSelf());
    // The icon goes by itself, while the overlay needs this call to fade back to 0 within about a
    // second.
    player().DisableBlackPanel();
    w.seconds(1.05);
    EXPECT_NEAR(overlay.color.a, 0, 1e-3);
}

}  // namespace
