/*
 * Loads the ranking screen against scripted leaderboards and checks what its ten rows, the
 * player's own scores and the failure popup show. Opening the screen logs in and reads the first
 * stage's board; choosing a tab logs in and reads again. The answers come some frames later, which
 * is why the tests run extra frames before reading. Own scores come from the local store and do
 * not depend on the backend.
 */
#include <gtest/gtest.h>

#include "ProgressWorld.hpp"
#include "services/RankingManager.hpp"
#include "state/NumberText.hpp"

using game::RankingManager;
using progress_tests::ProgressWorld;

namespace {

const std::string kBoard = "Canvas/Board/";

// Scores fall by 1000 per entry, so names and values tell the rows apart: entry 1 has 90000 and
// entry 3 has 88000.
nlohmann::json board(int entries) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 0; i < entries; ++i) list.push_back({{"displayName", "プレイヤー" + std::to_string(i + 1)}, {"value", 90000 - 1000 * i}});
    return list;
}

nlohmann::json backendWith(const nlohmann::json& boards) {
    return {{"accounts", {progress_tests::kUserId}}, {"loggedIn", true}, {"leaderboards", boards}};
}

struct Row {
    std::string position, name, value;
    // Lets a test compare position, name and value in one check.
    bool operator==(const Row&) const = default;
};

class RankingTest : public ::testing::Test {
protected:
    Row row(ProgressWorld& w, int k) {
        const std::string r = kBoard + "Row" + std::to_string(k) + "/";
        return {w.text(r + "Position"), w.text(r + "Name"), w.text(r + "Value")};
    }
    // What a row shows while it has no entry; a refused or failed read must leave exactly this.
    const Row placeholder{"--", "ーーーーー", "0000000"};
};

TEST_F(RankingTest, EntriesFillTheirRowsAndTheRestKeepPlaceholders) {
    const struct {
        int entries;
        // The board has ten rows, so of 12 entries only 10 are shown.
        int filled;
    } cases[] = {{0, 0}, {3, 3}, {10, 10}, {12, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entries);
        ProgressWorld w(backendWith({{"AllUserRanking_Stage1", board(c.entries)}}));
        w.load("RankingScene");
        w.frames(2);
        for (int k = 0; k < 10; ++k) {
            if (k < c.filled)
                EXPECT_EQ(row(w, k), (Row{game::NumberText::zeroPadded(k + 1, 2), "プレイヤー" + std::to_string(k + 1),
                                          game::NumberText::zeroPadded(90000 - 1000 * k, 7)}));
            else
                EXPECT_EQ(row(w, k), placeholder) << "row " << k;
        }
        EXPECT_FALSE(w.shown("Canvas/LoadingOverLay"));
        EXPECT_TRUE(w.logged("ランキング取得が完了しました"));
        EXPECT_EQ(w.text(kBoard + "Header/Title"), "サニーサイド星");
    }
}

TEST_F(RankingTest, ATabReadsThatStagesBoardAndOwnScores) {
    ProgressWorld w(backendWith({{"AllUserRanking_Stage1", board(2)}, {"AllUserRanking_Stage3", board(1)}}));
    w.store.setInt("STAGE_SCORE_ID_03_01", 42000);
    w.store.setInt("STAGE_SCORE_ID_03_02", 7);
    w.load("RankingScene");
    w.frames(2);
    w.click("Canvas/Tab3");
    w.frames(2);
    const auto reads = w.requests("readLeaderboard");
    // The first read belongs to the opening of the screen, the second to the tab.
    ASSERT_EQ(reads.size(), 2u);
    EXPECT_EQ(reads[1]["statistic"], "AllUserRanking_Stage3");
    EXPECT_EQ(reads[1]["start"], 0);
    EXPECT_EQ(reads[1]["max"], 10);
    EXPECT_EQ(w.requests("login").size(), 2u) << "a login before each read";
    EXPECT_EQ(row(w, 0).name, "プレイヤー1");
    // Stage 1 had filled this row with its second entry. Stage 3 has only one, so the row must go
    // back to its placeholder.
    EXPECT_EQ(row(w, 1), placeholder);
    EXPECT_TRUE(w.shown("Canvas/Tab3/Point"));
    EXPECT_FALSE(w.shown("Canvas/Tab1/Point"));
    EXPECT_EQ(w.text("Canvas/MyScore/Own0/Value"), "0042000");
    EXPECT_EQ(w.text("Canvas/MyScore/Own1/Value"), "0000007");
    // No score is stored for the fifth place, so it shows zeros but keeps its number.
    EXPECT_EQ(w.text("Canvas/MyScore/Own4/Value"), "0000000");
    EXPECT_EQ(w.text("Canvas/MyScore/Own4/Position"), "05");
    // Changing the tab sends no second view event.
    EXPECT_EQ(w.analytics.events().size(), 1u);
    EXPECT_EQ(w.analytics.events()[0].event, "view_ranking");
}

TEST_F(RankingTest, AFailedReadShowsThePopupKeepsPlaceholdersAndStillShowsOwnScores) {
    // The read follows the login, so a failure in either step must end in the same state on
    // screen.
    for (const char* failing : {"login", "readLeaderboard"}) {
        SCOPED_TRACE(failing);
        nlohmann::json script = backendWith({{"AllUserRanking_Stage1", board(3)}});
        script["outcomes"] = {{failing, {{"error", {{"code", "bad_response"}, {"message", "entries[0].value: missing"}}}}}};
        ProgressWorld w(script);
        w.store.setInt("STAGE_SCORE_ID_01_01", 1234);
        w.load("RankingScene");
        w.frames(2);
        EXPECT_EQ(row(w, 0), placeholder);
        EXPECT_TRUE(w.shown("Canvas/FailureRequestPopup"));
        EXPECT_TRUE(w.shown("Canvas/UIBackGround"));
        EXPECT_FALSE(w.shown("Canvas/LoadingOverLay"));
        EXPECT_TRUE(w.loggedContaining("サーバーとの通信に失敗しました\nbad_response: entries[0].value: missing"));
        // The stored 1234 appears although the board could not be read.
        EXPECT_EQ(w.text("Canvas/MyScore/Own0/Value"), "0001234");
        EXPECT_EQ(w.count("SE_UI_Beep"), 1);
    }
}

TEST_F(RankingTest, RetryAfterAFailureFillsTheBoard) {
    nlohmann::json script = backendWith({{"AllUserRanking_Stage1", board(2)}});
    // The script holds one failure for the login, so the first attempt uses it up and the retry
    // gets through.
    script["outcomes"] = {{"login", nlohmann::json::array({{{"error", {{"code", "network_failure"}, {"message", "timeout"}}}}})}};
    ProgressWorld w(script);
    w.load("RankingScene");
    w.frames(2);
    ASSERT_TRUE(w.shown("Canvas/FailureRequestPopup"));
    w.click("Canvas/FailureRequestPopup/RetryButton");
    w.frames(2);
    EXPECT_FALSE(w.shown("Canvas/FailureRequestPopup"));
    EXPECT_EQ(row(w, 1).name, "プレイヤー2");
}

// The board answer of an old tab arrives after the player moved on: it must not overwrite the
// new tab's rows.
TEST_F(RankingTest, AnAnswerForATabLeftBehindIsDropped) {
    ProgressWorld w(backendWith({{"AllUserRanking_Stage1", board(5)}, {"AllUserRanking_Stage2", board(0)}}));
    w.load("RankingScene");
    // Called directly, one frame after loading, so that the tab changes while the first board may
    // still be under way.
    w.component<RankingManager>("RankingManager").onShowTabStage02();
    w.frames(3);
    // Stage 2 is empty, so a name in the first row could only come from stage 1's late answer.
    EXPECT_EQ(row(w, 0), placeholder);
    EXPECT_EQ(w.text(kBoard + "Header/Title"), "カルボナーラ星雲");
}

}  // namespace

namespace {

TEST_F(RankingTest, ARowWithANegativeScoreKeepsItsPlaceholdersAndIsLogged) {
    // The second entry has a score of −5. Only its own row is refused; the entry above it is still
    // shown.
    ProgressWorld w(backendWith({{"AllUserRanking_Stage1", {{{"displayName", "A"}, {"value", 500}}, {{"displayName", "B"}, {"value", -5}}}}}));
    w.load("RankingScene");
    w.frames(2);
    EXPECT_EQ(row(w, 0).name, "A");
    EXPECT_EQ(row(w, 1), placeholder);
    // The log counts rows from 1, so row index 1 is reported as the second.
    EXPECT_TRUE(w.loggedContaining("ランキングの2行目が正しくありません"));
}

}  // namespace
