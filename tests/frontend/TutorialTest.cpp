/*
 * Plays the tutorial scene step by step and checks the bonus given after it. A timeline leads
 * through the steps: it pauses at a step, the step shows its text or controls, and the player's
 * action clears the step and lets the timeline run on. Some tests reach a step by letting time
 * pass, others call its WaveSignal method or move the timeline directly. The second fixture tests
 * the bonus in a small scene with a scripted backend, whose answers arrive on a later frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "battle/PlayerBasicSetting.hpp"
#include "frontend/ItemSelect.hpp"
#include "frontend/StageSelectManager.hpp"
#include "frontend/TutorialEnd.hpp"
#include "frontend/TutorialUIManager.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"
#include "state/SortieRecord.hpp"
#include "support/GameWorld.hpp"

using game::TutorialUIManager;

namespace {

class TutorialTest : public ::testing::Test {
protected:
    testing_support::GameWorld w;

    // The extra frame lets the scene's objects start before a test looks at them.
    void open() {
        w.world.loadSceneNow("TutorialScene");
        w.frames(1);
    }
    TutorialUIManager& tutorial() { return w.component<TutorialUIManager>("TutorialUIManager"); }
    engine::TimelinePlayer& timeline() { return w.component<engine::TimelinePlayer>("TutorialUIManager"); }
    // Asks for activity in the hierarchy, so an object under a hidden parent counts as hidden.
    bool shown(const std::string& path) { return w.object(path).activeInHierarchy(); }
    // The width of the bar is the gauge's value, so tests read and set the charge through it.
    float gauge() { return w.component<engine::RectTransform>("Canvas_InGame/BulletGage/Bar").sizeDelta.x; }
    void setGauge(float width) { w.component<engine::RectTransform>("Canvas_InGame/BulletGage/Bar").sizeDelta.x = width; }
};

// A refill adds the whole step whenever the width is below 280 and does not cut it off there:
// 279.99 becomes 281.19, while 280 stays as it is. The low tint ends at 40, so 39.9 is still low.
TEST(TutorialGauge, RefillsBelow280AndTintsByTheLowMark) {
    const struct {
        float width;
        float after;
    } refills[] = {{0, 1.2f}, {278.9f, 280.1f}, {279.99f, 281.19f}, {280, 280}, {281, 281}};
    for (const auto& c : refills) EXPECT_FLOAT_EQ(TutorialUIManager::refilled(c.width, 1.2f), c.after) << c.width;
    const auto low = TutorialUIManager::gaugeTint(39.9f);
    const auto full = TutorialUIManager::gaugeTint(40);
    EXPECT_EQ(low[0], (engine::Color{184 / 255.0f, 83 / 255.0f, 253 / 255.0f, 1}));
    EXPECT_EQ(low[1], (engine::Color{138 / 255.0f, 0, 159 / 255.0f, 1}));
    EXPECT_EQ(full[0], (engine::Color{114 / 255.0f, 244 / 255.0f, 255 / 255.0f, 1}));
    EXPECT_EQ(full[1], (engine::Color{49 / 255.0f, 156 / 255.0f, 1, 1}));
}

TEST_F(TutorialTest, StartsOutsideTheStageRangeWithItsMusicAndNoControls) {
    open();
    EXPECT_EQ(game::StageSelectManager::PlayGameStageNumber(), 99);
    EXPECT_EQ(w.analytics.events().at(0).event, "tutorial_start");
    EXPECT_FALSE(shown("TutorialCanvas/Root"));
    EXPECT_FALSE(shown("Shooting_Player/Controls/JoystickArea"));
    EXPECT_FALSE(shown("Canvas_InGame/BlowStick"));
    EXPECT_FALSE(w.component<engine::Button>("Canvas_InGame/BlowStick/CutinBtn").interactable);
    EXPECT_FALSE(game::PlayerBasicSetting::_IgnorePlayerShot);
    bool music = false;
    // Looks through every cue, because the position of the music among them does not matter here.
    for (const auto& c : w.cues()) music |= c == "BGM_In_Tutorial";
    EXPECT_TRUE(music);
}

TEST_F(TutorialTest, TheGaugeRefillsEvenWhilePausedAndStopsAtTheFirstFullValue) {
    open();
    setGauge(100);
    tutorial().PauseOn();
    EXPECT_EQ(w.world.time().timeScale(), 0);
    EXPECT_TRUE(shown("TutorialCanvas/PausePopup"));
    // The gauge gains 1.2 a frame, even at time scale 0: ten frames take it from 100 to 112.
    w.frames(10);
    EXPECT_NEAR(gauge(), 112, 0.01);
    // The missing 168 need 140 frames, so 200 are enough. The last step may pass 280 by less than
    // 1.2, which sets the upper bound.
    w.frames(200);
    EXPECT_GE(gauge(), 280);
    EXPECT_LT(gauge(), 281.2f);
    tutorial().PauseOff();
    EXPECT_EQ(w.world.time().timeScale(), 1);
    w.frames(2);
    EXPECT_TRUE(game::PlayerBasicSetting::_IgnorePlayerShot) << "a pause ends with taps not shooting";
}

TEST_F(TutorialTest, AShootingStepStopsTheFlightAndAPressResumesIt) {
    open();
    w.seconds(1.1);  // the timeline's first step
    EXPECT_TRUE(shown("TutorialCanvas/Root"));
    EXPECT_TRUE(timeline().paused());
    EXPECT_EQ(w.component<engine::Text>("TutorialCanvas/Root/MainText").text(), "弾丸発射！");
    // The timeline is paused, yet the hole around the target goes on shrinking to its final size.
    w.seconds(0.5);
    EXPECT_NEAR(w.component<engine::RectTransform>("TutorialCanvas/Root/Hole").sizeDelta.x, 100, 0.5) << "the hole closes in";
    tutorial().onNextWave();
    EXPECT_TRUE(game::PlayerBasicSetting::_IgnorePlayerShot) << "the press fires its one shot in this frame";
    EXPECT_FALSE(timeline().paused());
    EXPECT_FALSE(shown("TutorialCanvas/Root"));
    // The shot flag holds only briefly: two frames later it is off again, so one press does not
    // leave shooting switched on.
    w.frames(2);
    EXPECT_FALSE(game::PlayerBasicSetting::_IgnorePlayerShot);
    EXPECT_LT(w.component<engine::Body2D>("Target1").velocity().x, 0) << "the flight scrolls on";
}

TEST_F(TutorialTest, TheGaugeStepWaitsForATapAndFiresNothing) {
    open();
    w.seconds(1.1);
    // Passes the shooting step first, because the timeline reaches the gauge step only after it.
    tutorial().onNextWave();
    w.seconds(1.0);
    EXPECT_TRUE(tutorial()._WaveSignal01_01_Flag);
    EXPECT_TRUE(shown("TutorialCanvas/OnBtn"));
    w.component<engine::Button>("TutorialCanvas/OnBtn").click();
    // Unlike onNextWave in the shooting step, this button clears its step without raising the shot
    // flag.
    EXPECT_FALSE(game::PlayerBasicSetting::_IgnorePlayerShot) << "the tap to go on is no shot";
    EXPECT_FALSE(tutorial()._WaveSignal01_01_Flag);
    EXPECT_FALSE(shown("TutorialCanvas/OnBtn"));
}

TEST_F(TutorialTest, TheMoveStepEndsWhenTheCharacterReachesTheMarker) {
    open();
    // Starts the step directly, without waiting for the timeline to reach it.
    tutorial().WaveSignal02();
    EXPECT_TRUE(shown("Shooting_Player/Controls/JoystickArea"));
    w.frames(3);
    EXPECT_TRUE(tutorial()._WaveSignal02_Flag);
    const float markerY = w.object("Marker").transform().position().y;
    auto& player = w.object("Shooting_Player");
    // Puts the character at the marker's height, which is what the step waits for.
    player.transform().setPosition({-3.6f, markerY, 0});
    w.frames(1);
    EXPECT_FALSE(tutorial()._WaveSignal02_Flag);
    EXPECT_FALSE(shown("Shooting_Player/Controls/JoystickArea"));
    // Once the step is over the character is held 0.01 below the marker.
    EXPECT_NEAR(player.transform().position().y, markerY - 0.01f, 1e-4);
    // Tries to move the character up by 1; one frame later it must be back at the held height.
    player.transform().setPosition({-3.6f, markerY + 1, 0});
    w.frames(1);
    EXPECT_NEAR(player.transform().position().y, markerY - 0.01f, 1e-4) << "the height stays frozen";
}

TEST_F(TutorialTest, TheChargeStepEndsWhenItsTargetIsGoneAndTheItemStepOffersTheFinisher) {
    open();
    tutorial().WaveSignal03();
    EXPECT_TRUE(shown("Shooting_Player/Controls/ChargeArea"));
    w.frames(2);
    EXPECT_TRUE(tutorial()._WaveSignal03_Flag);
    // Switching the target off is enough for the step to count it as gone.
    w.object("ChargeTarget").setActive(false);
    w.frames(1);
    EXPECT_FALSE(tutorial()._WaveSignal03_Flag);
    EXPECT_FALSE(shown("Shooting_Player/Controls/ChargeArea"));

    tutorial().WaveSignal04();
    // The step must both show the item control and make its button usable, which it was not at the
    // start.
    auto& cutin = w.component<engine::Button>("Canvas_InGame/BlowStick/CutinBtn");
    EXPECT_TRUE(cutin.interactable);
    EXPECT_TRUE(shown("Canvas_InGame/BlowStick"));
}

// The special-item step plays the real finisher with item 4: the practice flock is cleared, the
// battle stands still meanwhile, nothing is scored or counted, and the step ends after the cut-in.
TEST_F(TutorialTest, TheItemStepClearsTheFlockWithTheRealFinisherAndScoresNothing) {
    open();
    EXPECT_FALSE(shown("Flock"));
    // Jumps the timeline ahead instead of playing the earlier steps, then gives it two frames to
    // bring in the flock.
    timeline().setTime(6.05);  // past the earlier steps: the flock comes in
    w.frames(2);
    ASSERT_EQ(w.world.findAllWithTag("Ene002_Tamagoya").size(), 3u);
    EXPECT_LT(w.component<engine::Body2D>("Flock/Tamagoya1").velocity().x, 0) << "the flock flies the tutorial way";
    // Time for the timeline to run on from 6.05 s to the item step, where it pauses.
    w.seconds(0.5);
    ASSERT_TRUE(timeline().paused()) << "the item step";
    EXPECT_EQ(w.component<engine::Text>("TutorialCanvas/Root/MainText").text(),
              "<align=left>アイテム装備時に<color=#FF6C84>TAPで必殺</color>！</align>");
    EXPECT_EQ(w.component<engine::Body2D>("Flock/Tamagoya1").velocity().x, 0) << "the step stops it";
    auto& cutin = w.component<engine::Button>("Canvas_InGame/BlowStick/CutinBtn");
    cutin.click();
    cutin.click();  // a second tap during the cut-in starts nothing more
    w.frames(2);
    EXPECT_EQ(game::ItemSelect::_Sortie_02, 4);
    EXPECT_EQ(w.world.time().timeScale(), 0) << "the cut-in freezes the flight";
    EXPECT_TRUE(cutin.interactable) << "the step is not over while the cut-in plays";

    // Runs frame by frame until the step reports its end or the timeline moves on. The limit of
    // 600 frames lets the test fail instead of hanging if neither happens.
    for (int i = 0; i < 600 && !tutorial()._WaveSignal04_Flag && timeline().paused(); ++i) w.frames(1);
    EXPECT_EQ(w.world.time().timeScale(), 1);
    EXPECT_TRUE(w.world.findAllWithTag("Ene002_Tamagoya").empty());
    EXPECT_EQ(w.world.find("Flock/Tamagoya1"), nullptr) << "the practice enemies are gone for good";
    const auto cues = w.cues();
    EXPECT_EQ(std::count(cues.begin(), cues.end(), "SE_In_CutIn_Start"), 1) << "one cut-in";
    EXPECT_FALSE(cutin.interactable);
    EXPECT_EQ(w.component<engine::Image>("Canvas_InGame/BlowStick/DisplayItem").sprite.name, "ui/item_used");
    w.frames(1);
    // The flag is taken back a frame after it was raised, and the timeline is then running again.
    EXPECT_FALSE(tutorial()._WaveSignal04_Flag);
    EXPECT_FALSE(timeline().paused());
    // Kills in the tutorial must reach neither the score, nor the sortie's defeat counts, nor the
    // stored total.
    EXPECT_EQ(game::SortieRecord::current().score, 0);
    EXPECT_EQ(game::SortieRecord::current().defeatCount(2), 0);
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE002"), 0);
}

TEST_F(TutorialTest, LeavingMarksTheTutorialFinishedBeforeTheFadeAndGoesToTheTitle) {
    // An empty title scene is enough, since only the arrival there is checked.
    w.content.addScene("TitleScene", R"({"objects": []})");
    open();
    tutorial().TransitionTitleScene();
    // Checked before any time passes: the mark must already be stored when the fade begins.
    EXPECT_EQ(w.store.getInt("TUTORIALEND"), 1);
    EXPECT_EQ(w.analytics.events().back().event, "tutorial_complete");
    w.seconds(0.3);
    EXPECT_EQ(w.world.activeSceneName(), "TitleScene");
    EXPECT_TRUE(game::PlayerBasicSetting::_IgnorePlayerShot);
}

// The first-time bonus on the title, on a scene of its own.
class TutorialEndTest : public ::testing::Test {
protected:
    testing_support::GameWorld w;
    // Provides a scripted backend and loads a scene with just the bonus object and the three
    // objects it shows and hides. The backend is provided before the load, so it is there when the
    // bonus object starts.
    void open(const nlohmann::json& backendScript) {
        // Answers are posted to the world instead of being called directly, so they arrive only
        // when frames run. That leaves a moment in which the loading overlay can be checked.
        backend = std::make_unique<services::ScriptedBackend>(backendScript, [this](std::function<void()> fn) { w.world.post(std::move(fn)); });
        w.world.provide<services::Backend>(backend.get());
        w.content.addScene("Bonus", R"({"objects": [
            {"name": "Loading", "active": false}, {"name": "Popup", "active": false}, {"name": "Back", "active": false},
            {"name": "TutorialEnd", "components": [{"type": "TutorialEnd", "_LoadingOverLay": "@Loading",
              "_TutorialEndPopup": "@Popup", "_PopupBackground": "@Back"}]}]})");
        w.world.loadSceneNow("Bonus");
    }
    game::TutorialEnd& bonus() { return w.component<game::TutorialEnd>("TutorialEnd"); }
    // The fixture owns the backend; the world is given a plain pointer to it.
    std::unique_ptr<services::ScriptedBackend> backend;
};

TEST_F(TutorialEndTest, TheBonusAddsTwoOfEachOnceTheBackendTookIt) {
    open({{"accounts", {"abc12345"}}, {"loggedIn", true}});
    // Starting one item at 5 shows that the bonus is added to what is there: 5 becomes 7, while
    // the items at 0 become 2.
    w.store.setInt("EQUIPMENT_ID_02", 5);
    bonus().ShowTutorialEndPopup();
    EXPECT_TRUE(w.object("Loading").activeSelf());
    EXPECT_EQ(w.store.getInt("EQUIPMENT_ID_01"), 0) << "nothing before the answer";
    w.frames(2);
    const std::int32_t expected[] = {2, 7, 2, 2, 2, 2};
    for (int i = 1; i <= 6; ++i) EXPECT_EQ(w.store.getInt("EQUIPMENT_ID_0" + std::to_string(i)), expected[i - 1]);
    EXPECT_EQ(w.store.getInt("GETSTARTUPITEM"), 1);
    EXPECT_TRUE(w.object("Popup").activeSelf());
    EXPECT_TRUE(w.object("Back").activeSelf());
    EXPECT_FALSE(w.object("Loading").activeSelf());
    ASSERT_EQ(backend->requests().size(), 1u);
    // The request carries its values as strings: the mark for the bonus and a "2" for each of the
    // six items.
    nlohmann::json sent = {{"初回ボーナス取得判定", "1"}};
    for (int i = 1; i <= 6; ++i) sent["装備アイテム_0" + std::to_string(i)] = "2";
    EXPECT_EQ(backend->requests()[0]["data"], sent) << "the backend gets the fixed bonus, not the device's counts";
    EXPECT_TRUE(w.logged("初回ボーナス取得成功"));
    bonus().CloseTutorialEndPopup();
    EXPECT_FALSE(w.object("Popup").activeSelf());

    // GETSTARTUPITEM is 1 by now, so this call must neither send a request nor add items.
    bonus().ShowTutorialEndPopup();  // granted once: nothing more
    w.frames(2);
    EXPECT_EQ(backend->requests().size(), 1u);
    EXPECT_EQ(w.store.getInt("EQUIPMENT_ID_01"), 2);
}

TEST_F(TutorialEndTest, AFailedWriteGrantsNothingAndCanBeTriedAgain) {
    // The list of outcomes holds a single error, so the first write fails and the second succeeds.
    open({{"accounts", {"abc12345"}},
          {"loggedIn", true},
          {"outcomes", {{"writeUserData", nlohmann::json::array({{{"error", {{"code", "network_failure"}, {"message", "x"}}}}})}}}});
    bonus().ShowTutorialEndPopup();
    w.frames(2);
    // The mark stays 0 after the failure, which is what allows the second try below.
    EXPECT_EQ(w.store.getInt("GETSTARTUPITEM"), 0);
    EXPECT_EQ(w.store.getInt("EQUIPMENT_ID_03"), 0);
    EXPECT_FALSE(w.object("Popup").activeSelf());
    // The overlay has to go away on failure too, or it would stay over the title.
    EXPECT_FALSE(w.object("Loading").activeSelf());
    EXPECT_TRUE(w.loggedContaining("初回アイテム取得失敗\nnetwork_failure"));
    bonus().ShowTutorialEndPopup();
    w.frames(2);
    EXPECT_EQ(w.store.getInt("EQUIPMENT_ID_03"), 2);
}

}  // namespace
