/*
 * Plays the result screen from a finished sortie to the saved page and checks the tally, the
 * points, the local save and the requests to the backend. A sortie reaches the screen through
 * static fields, so these are filled before the scene loads. Opening the screen pays the points
 * and starts the tally; when that is done the next button comes alive. Pressing it saves on the
 * device first, then logs in, writes the user data and updates the ranking. The bonus video is a
 * separate path that pays the same points again.
 */
#include <gtest/gtest.h>

#include "ProgressWorld.hpp"
#include "battle/InGameUIManager.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "frontend/ItemSelect.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/ui/Image.hpp"
#include "services/ResultUIManager.hpp"
#include "state/StageReference.hpp"

using game::ResultUIManager;
using progress_tests::ProgressWorld;

namespace {

const std::string kPage = "Canvas/ScorePage/";
const std::string kScores = kPage + "Board/Scores/";

// A cleared first stage: 12000 points in 75 s without a hit, 60 defeats (a perfect sortie on
// stage 1), items 2 and 5 taken along. 12000 + 5000 + 3000 + 4000 = 24000, rank A.
struct Sortie {
    // Counts from 0, while the stored keys count from 1: index 0 is saved under "_01".
    std::int32_t stageIndex = 0;
    std::int32_t score = 12000;
    float seconds = 75;
    std::int32_t hits = 0;
    std::int32_t defeatsOfEne001 = 50;
    std::int32_t defeatsOfEne101 = 10;

    // Has to run before the scene is loaded, since the screen takes its figures from these statics
    // when it opens.
    void enter() const {
        game::StageSelectManager::_PlayGameStageNumber = stageIndex;
        game::InGameUIManager::_PlayGameScore = score;
        game::InGameUIManager::_FixedPlayTime = seconds;
        game::PlayerBasicSetting::_PlayerDamageCount = hits;
        game::ItemSelect::_Sortie_01 = 2;
        game::ItemSelect::_Sortie_02 = 5;
        // Comes before the two additions, because the count is static and would otherwise keep the
        // defeats of an earlier test.
        ResultUIManager::InitializeDefeatCount(0);
        ResultUIManager::AddDefeatCount(1, defeatsOfEne001);
        ResultUIManager::AddDefeatCount(101, defeatsOfEne101);
    }
};

class ResultScreenTest : public ::testing::Test {
protected:
    ProgressWorld w;

    // Looks the component up anew, so it works only once open() has loaded the scene.
    ResultUIManager& result() { return w.component<ResultUIManager>("ResultUIManager"); }
    void open(const Sortie& sortie = {}) {
        sortie.enter();
        w.load("ResultScene");
    }
    // Ticks until the next button has come alive; the frames that took.
    int untilTallied(int limit = 600) {
        int n = 0;
        while (!result().tallyDone() && n < limit) w.frames(1), ++n;
        return n;
    }
    // A failed assertion leaves only this helper, so the calling test goes on and may report
    // further failures.
    void finishTally() { ASSERT_LT(untilTallied(), 600); }
};

TEST_F(ResultScreenTest, TheTallyShowsTimeScoreBonusesRankAndPoints) {
    w.store.setInt("POSSESSION_PT", 100);
    open();
    EXPECT_EQ(w.text(kScores + "TimeText"), "01\"15\"00");
    EXPECT_EQ(w.text(kScores + "TargetPointText"), "0012000");
    EXPECT_EQ(w.text(kPage + "Board/Enemy0/Count"), "×050");
    // 60 defeats bring 600 points, and with the 100 already stored the balance becomes 700.
    EXPECT_EQ(w.text(kScores + "GetPT"), "+0600 pt");
    EXPECT_EQ(w.store.getInt("POSSESSION_PT"), 700) << "the points are paid when the screen opens";
    EXPECT_EQ(w.component<engine::Image>(kPage + "Board/ItemSlot0/Icon").sprite.name, "icons/item_2");
    EXPECT_EQ(w.component<engine::Image>(kPage + "Board/ItemSlot1/Icon").sprite.name, "icons/item_5");
    // The total and the next button wait for the end of the tally, unlike the points.
    EXPECT_EQ(ResultUIManager::ResultScore(), 0);
    EXPECT_FALSE(w.component<engine::Button>(kPage + "NextSlot/NextButton").interactable);

    finishTally();
    EXPECT_EQ(w.text(kScores + "PerfectBonusText"), "5000");
    EXPECT_EQ(w.text(kScores + "NoDamageBonusText"), "3000");
    EXPECT_EQ(w.text(kScores + "TimeBonusText"), "0004000");
    EXPECT_EQ(w.text(kScores + "ScoreNum"), "0024000");
    // The letter carries its colour as markup inside the text, so the comparison includes the tag.
    EXPECT_EQ(w.text(kScores + "ScoreRank/Letter"), "<color=red>A</color>");
    EXPECT_EQ(ResultUIManager::ResultScore(), 24000);
    EXPECT_TRUE(w.shown(kScores + "PearfectBonusRoot"));
    EXPECT_TRUE(w.shown(kScores + "NoDamageBonusRoot"));
    EXPECT_TRUE(w.shown(kPage + "NewRecord"));
    EXPECT_TRUE(w.shown(kPage + "ShareBtnRoot"));
    EXPECT_TRUE(w.component<engine::Button>(kPage + "NextSlot/NextButton").interactable);
    EXPECT_EQ(w.count("SE_Out_ResultAnimation_02"), 1) << "the new-record cue";
    ASSERT_EQ(w.analytics.events().size(), 1u);
    EXPECT_EQ(w.analytics.events()[0].event, "level_complete");
}

// Two hits, 200 s and a single defeat rule out the three bonuses, so the total stays at the 9999
// points of the sortie and the rank is C.
TEST_F(ResultScreenTest, WithoutBonusesTheirPartsStayHiddenAndTheTexts0) {
    Sortie s;
    s.hits = 2;
    s.seconds = 200;
    s.defeatsOfEne001 = 0;
    s.defeatsOfEne101 = 1;
    s.score = 9999;  // one below rank B of the first stage
    open(s);
    finishTally();
    EXPECT_EQ(w.text(kScores + "PerfectBonusText"), "0");
    EXPECT_EQ(w.text(kScores + "NoDamageBonusText"), "0");
    EXPECT_EQ(w.text(kScores + "TimeBonusText"), "0000000");
    EXPECT_FALSE(w.shown(kScores + "PearfectBonusRoot"));
    EXPECT_FALSE(w.shown(kScores + "NoDamageBonusRoot"));
    EXPECT_EQ(w.text(kScores + "ScoreRank/Letter"), "<color=green>C</color>");
}

TEST_F(ResultScreenTest, APlayTimeOfZeroEarnsNoTimeBonus) {
    Sortie s;
    s.seconds = 0;  // a stage whose time count never started
    open(s);
    finishTally();
    EXPECT_EQ(w.text(kScores + "TimeBonusText"), "0000000");
    // A time of 0 is not taken for a very fast clear: the total is 20000, without a time part.
    EXPECT_EQ(ResultUIManager::ResultScore(), 12000 + 5000 + 3000);
}

TEST_F(ResultScreenTest, HundredMinutesLeaveTheTimeTextAsItWas) {
    Sortie s;
    // 6000 s are 100 minutes, one more than two digits can show, so the text keeps the zeros it
    // had.
    s.seconds = 6000;
    open(s);
    EXPECT_EQ(w.text(kScores + "TimeText"), "00\"00\"00");
}

TEST_F(ResultScreenTest, NoDefeatsPayNothing) {
    Sortie s;
    // Both counts are set to 0, and the store starts without points, so a balance of 0 shows that
    // nothing was paid.
    s.defeatsOfEne001 = 0;
    s.defeatsOfEne101 = 0;
    open(s);
    EXPECT_EQ(w.text(kScores + "GetPT"), "+0000 pt");
    EXPECT_EQ(w.store.getInt("POSSESSION_PT"), 0);
}

// Skipping shortens the later waits but not the one already running, nor the last half second. The
// record sign still appears, while its cue stays silent.
TEST_F(ResultScreenTest, SkippingInTheFirstWaitRunsTheStepsOnSuccessiveFramesWithoutTheRecordCue) {
    open();
    w.click(kPage + "SkipArea");
    EXPECT_TRUE(result().skipped());
    // Two frames have passed by now: one in load() and one in click().
    int frame = 2;
    // The first wait runs out as it would have: the perfect bonus still flickers until then.
    while (!w.shown(kScores + "PearfectBonusRoot") && frame < 100) w.frames(1), ++frame;
    // One wait lasts about 45 frames; the margin of one allows for rounding of the frame times.
    EXPECT_GE(frame, 44);
    EXPECT_LE(frame, 46);
    const int revealed = frame;
    while (!w.shown(kPage + "ShareBtnRoot") && frame < 100) w.frames(1), ++frame;
    // Six steps on successive frames span five frame changes.
    EXPECT_EQ(frame - revealed, 5) << "steps 1 to 6 on successive frames";
    EXPECT_EQ(w.text(kScores + "ScoreNum"), "0024000");
    const int shared = frame;
    while (!result().tallyDone() && frame < 200) w.frames(1), ++frame;
    EXPECT_NEAR(frame - shared, 30, 1) << "the half second before the next button is not skipped";
    EXPECT_TRUE(w.shown(kPage + "NewRecord"));
    EXPECT_EQ(w.count("SE_Out_ResultAnimation_02"), 0);
}

TEST_F(ResultScreenTest, NotSkippedTheTallyTakesSixWaitsAndAHalfSecond) {
    open();
    const int frames = untilTallied();
    // Six waits of 45 frames and 30 more make 300. The margin of 6 leaves one frame for each wait.
    EXPECT_NEAR(frames, 6 * 45 + 30, 6);
}

TEST_F(ResultScreenTest, GoingOnSavesTheClearAndTellsTheBackend) {
    // Fills the five places with 25000, 20000, 15000, 10000 and 5000.
    for (int p = 1; p <= 5; ++p) w.store.setInt("STAGE_SCORE_ID_01_0" + std::to_string(p), 30000 - 5000 * p);
    w.store.setInt("STAGE_CLEARCOUNT_ID_01", 4);
    open();
    finishTally();
    w.click(kPage + "NextSlot/NextButton");
    EXPECT_TRUE(w.shown("Canvas/LoadingOverLay"));
    // The save is a chain of login, data write and ranking update, so the answers need a few
    // frames before the saved page appears.
    w.frames(3);
    // 24000 goes in at place 2 (25000 stays best); place 5 (5000) drops out.
    const std::int32_t expected[] = {25000, 24000, 20000, 15000, 10000};
    for (int p = 1; p <= 5; ++p) EXPECT_EQ(w.store.getInt("STAGE_SCORE_ID_01_0" + std::to_string(p)), expected[p - 1]);
    // No progress was stored before, so clearing the first stage raises it to 1.
    EXPECT_EQ(w.store.getInt("STAGE_CLEARPROGRESS"), 1);
    EXPECT_EQ(w.store.getInt("STAGE_CLEARCOUNT_ID_01"), 5);

    ASSERT_EQ(w.requests("login").size(), 1u);
    EXPECT_EQ(w.requests("login")[0]["customId"], progress_tests::kUserId);
    ASSERT_EQ(w.requests("writeUserData").size(), 1u);
    const nlohmann::json data = w.requests("writeUserData")[0]["data"];
    EXPECT_EQ(data["ptの所持数"], std::to_string(w.store.getInt("POSSESSION_PT")));
    EXPECT_EQ(data["ステージのクリア状況"], "1");
    EXPECT_EQ(data["ステージのクリア回数_01"], "5");
    EXPECT_EQ(data["ステージスコア_01_02"], "24000");
    EXPECT_EQ(data["ステージスコア_01_05"], "10000");
    // Points, progress, clear count and five scores make 8 values. A field added to the save
    // changes this number.
    EXPECT_EQ(data.size(), 8u);
    ASSERT_EQ(w.requests("updateStatistic").size(), 1u);
    EXPECT_EQ(w.requests("updateStatistic")[0]["name"], "AllUserRanking_Stage1");
    // This sortie made 24000, but the stored best of 25000 is what gets sent.
    EXPECT_EQ(w.requests("updateStatistic")[0]["value"], 25000) << "the board gets the player's best";
    EXPECT_TRUE(w.logged("ハイスコア(統計情報)の更新が成功しました"));
    EXPECT_FALSE(w.shown(kPage + "Board"));
    EXPECT_TRUE(w.shown("Canvas/SavedPage"));
    EXPECT_FALSE(w.shown("Canvas/LoadingOverLay"));
    EXPECT_EQ(w.count("SE_Out_ResultAnimation_04"), 1);
}

// A record needs more than the old best: with 24000 against 24000 there is no sign, and the new
// score takes place 2.
TEST_F(ResultScreenTest, AScoreEqualToTheBestIsNoRecordAndGoesBelowIt) {
    w.store.setInt("STAGE_SCORE_ID_01_01", 24000);
    open();
    finishTally();
    EXPECT_FALSE(w.shown(kPage + "NewRecord"));
    w.click(kPage + "NextSlot/NextButton");
    w.frames(3);
    EXPECT_EQ(w.store.getInt("STAGE_SCORE_ID_01_01"), 24000);
    EXPECT_EQ(w.store.getInt("STAGE_SCORE_ID_01_02"), 24000);
}

TEST_F(ResultScreenTest, ReplayingAnEarlierStageNeverLowersTheProgress) {
    // The sortie is on the first stage, which alone would mean a progress of 1. The stored 3 has
    // to win, while the clear is still counted.
    w.store.setInt("STAGE_CLEARPROGRESS", 3);
    open();
    finishTally();
    w.click(kPage + "NextSlot/NextButton");
    w.frames(3);
    EXPECT_EQ(w.store.getInt("STAGE_CLEARPROGRESS"), 3);
    EXPECT_EQ(w.store.getInt("STAGE_CLEARCOUNT_ID_01"), 1);
}

// A backend that fails during the save: the device keeps what it saved, the player is told, and
// a retry sends the same values without counting the clear twice.
TEST_F(ResultScreenTest, AFailedSaveShowsTheFailurePopupAndARetrySendsItOnce) {
    for (const char* failing : {"login", "writeUserData"}) {
        SCOPED_TRACE(failing);
        // A world of its own for each failing step; the fixture's world stays unused here. The
        // script fails the step once, so the retry succeeds.
        ProgressWorld f({{"accounts", {progress_tests::kUserId}},
                         {"loggedIn", true},
                         {"outcomes", {{failing, {{{"error", {{"code", "network_failure"}, {"message", "timeout"}}}}}}}}});
        Sortie{}.enter();
        f.load("ResultScene");
        auto& r = f.component<ResultUIManager>("ResultUIManager");
        for (int i = 0; i < 600 && !r.tallyDone(); ++i) f.frames(1);
        f.click(kPage + "NextSlot/NextButton");
        f.frames(3);
        EXPECT_TRUE(f.shown("Canvas/FailureRequestPopup"));
        EXPECT_TRUE(f.shown("Canvas/UIBackGround"));
        EXPECT_FALSE(f.shown("Canvas/LoadingOverLay"));
        EXPECT_TRUE(f.shown(kPage + "Board")) << "still on the score page";
        EXPECT_EQ(f.count("SE_UI_Beep"), 1);
        EXPECT_TRUE(f.loggedContaining("サーバー通信に失敗しました\nnetwork_failure"));
        // The clear and the score are on the device although the backend refused, so the save
        // comes before the requests.
        EXPECT_EQ(f.store.getInt("STAGE_CLEARCOUNT_ID_01"), 1);
        EXPECT_EQ(f.store.getInt("STAGE_SCORE_ID_01_01"), 24000);
        // The ranking is updated only after the user data has been written.
        EXPECT_TRUE(f.requests("updateStatistic").empty());

        f.click("Canvas/FailureRequestPopup/RetryButton");
        f.frames(3);
        EXPECT_EQ(f.store.getInt("STAGE_CLEARCOUNT_ID_01"), 1) << "a retry does not count the clear again";
        // A second insertion would put another 24000 into place 2.
        EXPECT_EQ(f.store.getInt("STAGE_SCORE_ID_01_02"), 0) << "nor insert the score again";
        EXPECT_TRUE(f.shown("Canvas/SavedPage"));
        EXPECT_FALSE(f.shown("Canvas/FailureRequestPopup"));
        EXPECT_EQ(f.requests("updateStatistic").size(), 1u);
    }
}

TEST_F(ResultScreenTest, AfterClosingTheFailurePopupNextSendsAgainWithoutCountingTwice) {
    ProgressWorld f({{"accounts", {progress_tests::kUserId}},
                     {"loggedIn", true},
                     {"outcomes", {{"login", nlohmann::json::array({{{"error", {{"code", "network_failure"}, {"message", "x"}}}}})}}}});
    Sortie{}.enter();
    f.load("ResultScene");
    auto& r = f.component<ResultUIManager>("ResultUIManager");
    for (int i = 0; i < 600 && !r.tallyDone(); ++i) f.frames(1);
    f.click(kPage + "NextSlot/NextButton");
    f.frames(2);
    // Closing the popup is the other way out of a failure: the player is back on the score page
    // and can press next again.
    f.click("Canvas/FailureRequestPopup/CloseButton");
    EXPECT_FALSE(f.shown("Canvas/FailureRequestPopup"));
    f.click(kPage + "NextSlot/NextButton");
    f.frames(2);
    EXPECT_TRUE(f.shown("Canvas/SavedPage"));
    EXPECT_EQ(f.store.getInt("STAGE_CLEARCOUNT_ID_01"), 1);
    EXPECT_EQ(f.requests("login").size(), 2u);
    // The first attempt stopped at the login, so of two logins only one led to a write.
    EXPECT_EQ(f.requests("writeUserData").size(), 1u);
}

TEST_F(ResultScreenTest, PressingNextTwiceSavesOnce) {
    open();
    finishTally();
    // The two calls follow each other without a frame between them, before the first save can have
    // been answered.
    result().onNextResult();
    result().onNextResult();
    w.frames(3);
    EXPECT_EQ(w.store.getInt("STAGE_CLEARCOUNT_ID_01"), 1);
    EXPECT_EQ(w.requests("writeUserData").size(), 1u);
}

TEST_F(ResultScreenTest, TheBonusVideoPaysThePointsOnceMore) {
    open();
    // The popup is opened directly, without waiting for the tally, because the points were already
    // paid when the screen opened.
    result().onShowRewordPopup();
    EXPECT_TRUE(w.shown("Canvas/RewordPopup"));
    w.click("Canvas/RewordPopup/WatchButton");
    w.frames(2);
    // 600 from opening the screen and 600 from the video.
    EXPECT_EQ(w.store.getInt("POSSESSION_PT"), 1200);
    EXPECT_FALSE(w.shown("Canvas/RewordPopup"));
    EXPECT_TRUE(w.shown("Canvas/FixedRewordPopup"));
    EXPECT_FALSE(w.shown(kPage + "LetterPiyoObj"));
    EXPECT_EQ(w.text("Canvas/FixedRewordPopup/Panel/Message"), "reda<color=#FF6C84>+0600pt</color>を\n追加でGETしました！");
    ASSERT_EQ(w.requests("writeUserData").size(), 1u);
    // Unlike the save after a clear, this write sends the new balance and nothing else.
    EXPECT_EQ(w.requests("writeUserData")[0]["data"], (nlohmann::json{{"ptの所持数", "1200"}}));
    EXPECT_TRUE(w.logged("視聴が完了しました"));
    EXPECT_EQ(w.analytics.events().back().event, "ad_start");
    w.click("Canvas/FixedRewordPopup/OkButton");
    EXPECT_FALSE(w.shown("Canvas/FixedRewordPopup"));
}

// In both cases the balance stays at the 600 paid on opening, the offer stays on screen and
// nothing is sent. Only a failed video also raises the failure popup.
TEST_F(ResultScreenTest, ASkippedOrFailedVideoPaysNothing) {
    const struct {
        const char* result;
        bool failurePopup;
        const char* log;
    } cases[] = {{"skipped", false, "広告が途中でスキップされました"}, {"failed", true, "広告の視聴でエラーが発生しました"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        ProgressWorld f(ProgressWorld::defaultBackend(), {{"result", c.result}});
        Sortie{}.enter();
        f.load("ResultScene");
        f.component<ResultUIManager>("ResultUIManager").onShowRewordPopup();
        f.click("Canvas/RewordPopup/WatchButton");
        f.frames(2);
        EXPECT_EQ(f.store.getInt("POSSESSION_PT"), 600);
        EXPECT_TRUE(f.shown("Canvas/RewordPopup"));
        EXPECT_EQ(f.shown("Canvas/FailureRequestPopup"), c.failurePopup);
        EXPECT_TRUE(f.loggedContaining(c.log));
        EXPECT_TRUE(f.requests("writeUserData").empty());
    }
}

TEST_F(ResultScreenTest, NoVideoReadyShowsTheNotice) {
    // The script says that no video is ready, so asking for one leads to the notice and leaves the
    // points alone.
    ProgressWorld f(ProgressWorld::defaultBackend(), {{"ready", false}});
    Sortie{}.enter();
    f.load("ResultScene");
    f.component<ResultUIManager>("ResultUIManager").ShowResultMovieAd();
    f.frames(2);
    EXPECT_TRUE(f.shown("Canvas/AdsFailed"));
    EXPECT_EQ(f.store.getInt("POSSESSION_PT"), 600);
    f.click("Canvas/AdsFailed/CloseButton");
    EXPECT_FALSE(f.shown("Canvas/AdsFailed"));
}

TEST_F(ResultScreenTest, TheWornCostumeDressesTheFigures) {
    // Stored before open(), because the figures are dressed when the screen loads. The number goes
    // into the sprite names: 3 gives "costume_3".
    w.store.setInt("ACTIVE_DRESSUP_ID", 3);
    open();
    EXPECT_EQ(w.component<engine::Image>(kPage + "CutinArDressup").sprite.name, "cutin/costume_3");
    EXPECT_EQ(w.component<engine::Image>(kPage + "PlayerAnimation").sprite.name, "player/costume_3");
}

}  // namespace
