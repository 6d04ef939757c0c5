/*
 * Runs battles in a simulated world and checks the score, clock, hearts, buttons and popups that
 * InGameUIManager keeps. A test first sets the chosen stage or items, which are static and take
 * effect when a battle starts, then calls quietBattle, and from there acts through touches, taps
 * or direct calls. Time advances in the steps a test asks for, and the scene objects are read
 * after such a step. Lives, score and play time are static too and outlive a battle, so each new
 * one has to reset them.
 */
#include <gtest/gtest.h>

#include "BattleWorld.hpp"
#include "battle/BulletGauge.hpp"
#include "battle/InGameUIManager.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "frontend/ItemSelect.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"

using battle_tests::BattleWorld;
using game::InGameUIManager;
using game::PlayerBasicSetting;

namespace {

struct InGameUIManagerTest : ::testing::Test {
    BattleWorld w;

    InGameUIManager& ui() { return *w.object("UIManager").get<InGameUIManager>(); }
    PlayerBasicSetting& player() { return *w.object("Shooting_Player").get<PlayerBasicSetting>(); }
    bool shown(const std::string& path) { return w.object(path).activeSelf(); }
    bool usable(const std::string& path) { return w.object(path).get<engine::Button>()->isInteractable(); }
    std::string text(const std::string& path) { return w.object(path).get<engine::Text>()->text(); }
    float timeScale() { return w.world.time().timeScale(); }
    // Adds up the active hearts among Life_1 to Life_4, so it tells how many are lit but not
    // which. With three lives and Life_4 hidden the sum is 1 + 1 + 1 + 0 = 3.
    int hearts() {
        int n = 0;
        for (int i = 1; i <= 4; ++i) n += shown("Canvas_InGame/Hearts/Life_" + std::to_string(i));
        return n;
    }
    bool touchable() { return w.object("Shooting_Player").get<engine::Collider2D>()->enabled(); }
    float musicVolume() { return w.audio.categoryVolume("BGM"); }
    // Three hits, each after the last one's protection: the game-over popup is open afterwards.
    void loseEveryLife() {
        // The loop ends because each hit takes one life: three passes normally, four with
        // equipment 2. The 1.6 s outlast the 1.5 s of protection; with a shorter wait the next
        // touch would be ignored. The last wait also covers the half second before the popup
        // opens.
        while (InGameUIManager::_LifeGage > 0) {
            w.touchPlayer("Ene001_Yudetama");
            w.seconds(1.6);
        }
    }
    std::size_t shots() const { return w.world.findAllWithTag("Player_Bullet_01").size(); }
};

TEST_F(InGameUIManagerTest, ScoreHasAtLeastSevenDigitsAndTimeShowsDigitPairs) {
    EXPECT_EQ(InGameUIManager::scoreText(1234), "0001234");
    EXPECT_EQ(InGameUIManager::scoreText(12345678), "12345678");
    EXPECT_EQ(InGameUIManager::scoreText(0), "0000000");
    struct Case {
        float seconds;
        const char* shown;
    };
    // Minutes, whole seconds and hundredths: 65.4 s is 1 minute, 5 seconds and 40 hundredths, and
    // 5999.5 s is 99 minutes, 59 seconds and 50 hundredths, close to the largest time two minute
    // digits can hold.
    const Case cases[] = {{0, "00\"00\"00"}, {65.4f, "01\"05\"40"}, {59.99f, "00\"59\"99"}, {5999.5f, "99\"59\"50"}};
    for (const Case& c : cases) EXPECT_EQ(InGameUIManager::timeText(c.seconds).value_or("none"), c.shown) << c.seconds;
    EXPECT_FALSE(InGameUIManager::timeText(6000).has_value()) << "from 100 minutes the display stays";
}

TEST_F(InGameUIManagerTest, TheTimeRunsFromTheScriptsStartAndThePauseButtonWaitsForIt) {
    game::ItemSelect::_Sortie_02 = 5;
    w.quietBattle();
    EXPECT_FALSE(usable("Canvas_InGame/PauseButton"));
    EXPECT_FALSE(usable("Canvas_InGame/SpecialSlot"));
    w.seconds(1);
    EXPECT_EQ(InGameUIManager::_PlayTime, 0);
    ui().StartTimeCount();
    EXPECT_TRUE(usable("Canvas_InGame/PauseButton"));
    EXPECT_TRUE(usable("Canvas_InGame/SpecialSlot"));
    w.seconds(2.1);
    EXPECT_NEAR(InGameUIManager::_PlayTime, 2.1, 0.02);
    // Only minutes and seconds are compared, because the hundredths depend on the exact frame at
    // which the clock is read.
    EXPECT_EQ(text("Canvas_InGame/Time/Value").substr(0, 5), "00\"02");
    InGameUIManager::PlayScoreCount(1234);
    w.frames(1);
    EXPECT_EQ(text("Canvas_InGame/Score/Value"), "0001234");
}

TEST_F(InGameUIManagerTest, WithoutASpecialItemItsButtonStaysUnusable) {
    game::ItemSelect::_Sortie_02 = 0;
    w.quietBattle();
    ui().StartTimeCount();
    EXPECT_FALSE(usable("Canvas_InGame/SpecialSlot"));
}

TEST_F(InGameUIManagerTest, TheSecondHeartFrameAndFourLivesComeWithTheSauce) {
    struct Case {
        int equipment;
        int lives;
    };
    // Lives are dealt out when a battle starts, so each pass sets the equipment first and then
    // starts a new one. Only equipment 2 raises three lives to four, and LifePlus shows in just
    // that case.
    for (const Case c : {Case{0, 3}, Case{1, 3}, Case{2, 4}, Case{3, 3}}) {
        SCOPED_TRACE(c.equipment);
        game::ItemSelect::_Sortie_01 = c.equipment;
        w.quietBattle();
        EXPECT_EQ(InGameUIManager::_LifeGage, c.lives);
        EXPECT_EQ(hearts(), c.lives);
        EXPECT_EQ(shown("Canvas_InGame/Hearts/LifePlus"), c.lives == 4);
    }
}

TEST_F(InGameUIManagerTest, TheChosenItemsShowInTheirSlotsAndOnThePausePopup) {
    game::ItemSelect::_Sortie_01 = 3;
    game::ItemSelect::_Sortie_02 = 6;
    w.quietBattle();
    const auto sprite = [&](const std::string& path) { return w.object(path).get<engine::Image>()->sprite.name; };
    EXPECT_EQ(sprite("Canvas_InGame/EquipmentSlot/Item"), "icons/item_3");
    EXPECT_EQ(sprite("Canvas_InGame/SpecialSlot/Item"), "icons/item_6");
    EXPECT_EQ(sprite("Canvas_InGame/PausePopup/Equipment/Item"), "icons/item_3");
    EXPECT_EQ(sprite("Canvas_InGame/PausePopup/Special/Item"), "icons/item_6");
    ui().StartTimeCount();
    // Using the item swaps its picture at once and blocks the pause button and the joystick; 0.55
    // s later both are back, while the special slot stays unusable.
    ui().PlaySpecialItem();
    EXPECT_EQ(sprite("Canvas_InGame/SpecialSlot/Item"), "ui/item_used");
    EXPECT_FALSE(usable("Canvas_InGame/PauseButton"));
    EXPECT_FALSE(shown("Shooting_Player/Controls/JoystickArea"));
    w.seconds(0.55);
    EXPECT_TRUE(usable("Canvas_InGame/PauseButton"));
    EXPECT_FALSE(usable("Canvas_InGame/SpecialSlot")) << "used once for the whole sortie";
    EXPECT_TRUE(shown("Shooting_Player/Controls/JoystickArea"));
}

TEST_F(InGameUIManagerTest, ThePauseFreezesEverythingAtHalfMusicAndTheResumeTapFiresNoShot) {
    w.quietBattle();
    ui().StartTimeCount();
    w.seconds(1);
    // A known gauge value before the pause lets the test see both that it stands still during the
    // ten frames and that it rises again after the resume.
    player().setGauge(100);
    const float time = InGameUIManager::_PlayTime;
    w.world.input().tap({1800, 1000});  // the pause button is a tap like any other
    ui().PauseOn();
    w.frames(10);
    EXPECT_EQ(timeScale(), 0);
    EXPECT_TRUE(shown("Canvas_InGame/PausePopup"));
    EXPECT_TRUE(shown("Canvas_InGame/Dim"));
    EXPECT_FALSE(shown("Shooting_Player/Controls"));
    EXPECT_NEAR(musicVolume(), 0.5f * ui()._VolumeConfig_BGM, 1e-6);
    EXPECT_EQ(InGameUIManager::_PlayTime, time);
    EXPECT_EQ(player().gauge(), 100);
    EXPECT_EQ(shots(), 0u);

    // The resume button lies in the shooting area; its tap must not also shoot.
    const engine::Vec2 resume = w.object("Canvas_InGame/PausePopup/Resume").get<engine::RectTransform>()->screenRect().center();
    w.world.input().tap(resume);
    w.frames(3);
    EXPECT_FALSE(shown("Canvas_InGame/PausePopup"));
    EXPECT_EQ(timeScale(), 1);
    EXPECT_NEAR(musicVolume(), ui()._VolumeConfig_BGM, 1e-6);
    EXPECT_TRUE(shown("Shooting_Player/Controls"));
    EXPECT_EQ(shots(), 0u);
    // Despite its name, true is the state in which a tap may shoot, so the resume tap must be
    // swallowed without leaving shooting switched off.
    EXPECT_TRUE(PlayerBasicSetting::_IgnorePlayerShot) << "the next tap fires again";
    EXPECT_GT(player().gauge(), 100);
}

TEST_F(InGameUIManagerTest, LosingTheFocusPausesFromTheOpeningOnButNotAfterTheBossOrOverTheGameOver) {
    w.quietBattle();
    w.world.applicationPause(true);
    EXPECT_TRUE(shown("Canvas_InGame/PausePopup")) << "during the opening, before the time count";
    // loseEveryLife needs running time for its hits and waits, so the pause has to be lifted
    // first.
    ui().PauseOff();
    w.frames(2);

    loseEveryLife();
    ASSERT_TRUE(shown("Canvas_InGame/GameOverPopup"));
    w.world.applicationPause(true);
    EXPECT_FALSE(shown("Canvas_InGame/PausePopup")) << "the game over stays as it is";

    // The game over left time stopped; a new battle is needed to see the time scale of 1 that the
    // last check expects.
    w.quietBattle();
    ui().DiasbleInGameUI();
    InGameUIManager::_ActiveIngame_Flag = false;  // what the fallen boss does
    w.world.applicationPause(true);
    EXPECT_FALSE(shown("Canvas_InGame/PausePopup"));
    EXPECT_EQ(timeScale(), 1);
}

TEST_F(InGameUIManagerTest, TheContinueFollowsTheAdResult) {
    struct Case {
        services::AdResult result;
        bool continues;
        const char* log;
    };
    const Case cases[] = {{services::AdResult::Finished, true, "視聴が完了"},
                          {services::AdResult::Skipped, false, "広告が途中でスキップされました"},
                          {services::AdResult::Failed, false, "広告視聴でエラーが発生しました"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        // Four lives instead of three show that the continue gives back the full number of this
        // sortie and not a fixed three.
        game::ItemSelect::_Sortie_01 = 2;
        w.quietBattle();
        w.ads.setResult(c.result);
        InGameUIManager::PlayScoreCount(500);
        loseEveryLife();
        ASSERT_EQ(timeScale(), 0);
        ui().ShowInGameMovieAd();
        w.frames(2);  // the result arrives in a later frame
        EXPECT_TRUE(w.logged(c.log));
        EXPECT_EQ(shown("Canvas_InGame/GameOverPopup"), !c.continues);
        EXPECT_EQ(timeScale(), c.continues ? 1 : 0);
        EXPECT_EQ(InGameUIManager::_LifeGage, c.continues ? 4 : 0);
        EXPECT_EQ(InGameUIManager::_PlayGameScore, 500) << "the score carries on";
        if (!c.continues) continue;
        EXPECT_EQ(hearts(), 4);
        EXPECT_TRUE(shown("Shooting_Player/Body"));
        EXPECT_TRUE(shown("Shooting_Player/Controls"));
        EXPECT_FALSE(touchable());
        EXPECT_EQ(w.count("SE_In_CutIn_Heel"), 1);
        w.seconds(1.55);
        EXPECT_TRUE(touchable());
        EXPECT_EQ(PlayerBasicSetting::_PlayerDamageCount, 4) << "the hits taken stay counted";
    }
}

TEST_F(InGameUIManagerTest, ShowingTheVideoIsReportedWithTheStage) {
    game::StageSelectManager::_PlayGameStageNumber = 1;
    w.quietBattle();
    loseEveryLife();
    ui().ShowInGameMovieAd();
    bool adStart = false, levelContinue = false;
    // The flags gather over the whole list, so the order of the events and others between them
    // don't matter; value() supplies a fallback for events without the key. Stage index 1 is
    // reported as stage2.
    for (const auto& e : w.analytics.events()) {
        adStart |= e.event == "ad_start" && e.params.value("rewarded", false);
        levelContinue |= e.event == "level_continue" && e.params.value("stage_name", "") == "stage2";
    }
    EXPECT_TRUE(adStart);
    EXPECT_TRUE(levelContinue);
}

TEST_F(InGameUIManagerTest, TheContinueButtonDoesNothingWithoutAReadyVideo) {
    w.quietBattle();
    loseEveryLife();
    w.ads.setReady(false);
    ui().ShowInGameMovieAd();
    // Three frames are more than the two a result needs to arrive, so a video shown anyway would
    // be noticed.
    w.frames(3);
    EXPECT_TRUE(shown("Canvas_InGame/GameOverPopup"));
    EXPECT_EQ(timeScale(), 0);
}

TEST_F(InGameUIManagerTest, AnAdResultOutsideTheThreeIsLoggedAndTheBattleCanStillBeLeft) {
    w.quietBattle();
    loseEveryLife();
    ui().HandleShowResult(7);
    EXPECT_TRUE(w.loggedContaining("広告の結果 7"));
    EXPECT_TRUE(shown("Canvas_InGame/GameOverPopup"));
    // No frame runs between the click and the check, so the button's handler itself has to set
    // time going again.
    w.object("Canvas_InGame/GameOverPopup/ToStageSelect").get<engine::Button>()->click();
    EXPECT_EQ(timeScale(), 1) << "no scene after the battle may wait at a standstill";
}

TEST_F(InGameUIManagerTest, EverySortieStartsAfreshAndTheFixedTimeIsThisSortiesOwn) {
    w.quietBattle();
    ui().StartTimeCount();
    InGameUIManager::PlayScoreCount(900);
    w.touchPlayer("Ene001_Yudetama");
    w.seconds(3);
    ui().StopTimeCount();
    // Copied, since the static field is overwritten by the second sortie. The touch takes 3
    // frames, about 0.05 s, and the wait 3 s, which gives 3.05 s; a clock carried over would end
    // near 4.05 s below.
    const float first = InGameUIManager::_FixedPlayTime;
    EXPECT_NEAR(first, 3.05f, 0.05f);

    w.quietBattle();
    EXPECT_EQ(InGameUIManager::_PlayGameScore, 0);
    EXPECT_EQ(InGameUIManager::_PlayTime, 0);
    EXPECT_EQ(InGameUIManager::_LifeGage, 3);
    ui().StartTimeCount();
    w.seconds(1);
    ui().StopTimeCount();
    EXPECT_NEAR(InGameUIManager::_FixedPlayTime, 1, 0.05f) << "not the sum of both sorties";
}

}  // namespace
