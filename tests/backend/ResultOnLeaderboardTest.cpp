// The game's result screen against a real pokotama-server over HTTP: a cleared sortie's score is
// on the stage's leaderboard that another player's client reads.
#include <gtest/gtest.h>

#include <thread>

#include "backend/BackendEnvironment.hpp"
#include "backend/MainThread.hpp"
#include "battle/InGameUIManager.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/services/backend/HttpBackend.hpp"
#include "services/ResultUIManager.hpp"
#include "support/GameWorld.hpp"

namespace backend_test {
namespace {

// Ticks the game until the condition holds, letting real time pass for the server's answers.
bool tickUntil(testing_support::GameWorld& w, const std::function<bool()>& done) {
    // Measured in real time, not in frames, so a server that never answers fails the test after a
    // minute instead of hanging it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        w.frames(1);
    }
    return true;
}

TEST(ResultOnLeaderboard, AClearedSortieIsOnTheBoardAnotherClientReads) {
    BackendEnvironment environment(Target::HttpSqlite);
    testing_support::GameWorld w;
    // Callbacks are posted to the world instead of being run where the answer arrives, which is
    // why the waits on this client tick the game.
    services::HttpBackend game(environment.server().url(), [&w](std::function<void()> fn) { w.world.post(std::move(fn)); });
    w.world.provide<services::Backend>(&game);

    // The player registered on the title earlier in this run.
    bool registered = false;
    // The name can only be set within a session, so the rename starts from the login's success
    // callback, and registered means that both calls succeeded.
    game.loginWithCustomId({"player0001", true, false}, [&](const services::LoginResult&) {
        game.updateDisplayName("たまご", [&] { registered = true; }, [](const services::BackendError& e) { FAIL() << e.report(); });
    }, [](const services::BackendError& e) { FAIL() << e.report(); });
    ASSERT_TRUE(tickUntil(w, [&] { return registered; }));
    w.store.setString("USER_ID", "player0001");
    // An earlier best on the same stage. The new score has to push it down to second place, which
    // the user data at the end shows as 1000 under _02_02.
    w.store.setInt("STAGE_SCORE_ID_02_01", 1000);

    // Stages count from zero here: 1 is the stage whose board is AllUserRanking_Stage2. These
    // statics carry the sortie into the result scene, so they are set before it loads.
    game::StageSelectManager::_PlayGameStageNumber = 1;
    game::InGameUIManager::_PlayGameScore = 12345;
    game::InGameUIManager::_FixedPlayTime = 500;  // no time bonus on stage 2
    w.world.loadSceneNow("ResultScene");
    auto& result = w.component<game::ResultUIManager>("ResultUIManager");
    result.onSkipCountAnimation();
    ASSERT_TRUE(tickUntil(w, [&] { return result.tallyDone(); }));
    // The total is taken from the screen itself, so the board and the user data are later compared
    // with exactly what the player was shown.
    const std::int32_t score = game::ResultUIManager::ResultScore();
    ASSERT_GT(score, 12345) << "the no-damage bonus at least";
    w.component<engine::Button>("Canvas/ScorePage/NextSlot/NextButton").click();
    // The upload finishes some time after the click. Reading the board before this success message
    // could find it still empty.
    ASSERT_TRUE(tickUntil(w, [&] { return w.logged("ハイスコア(統計情報)の更新が成功しました"); }));
    EXPECT_TRUE(w.object("Canvas/SavedPage").activeSelf());

    // The second player has a client and a dispatcher apart from the game's, so what it reads can
    // only have come through the server.
    MainThread other;
    auto reader = environment.client(other.dispatcher());
    std::vector<services::LeaderboardEntry> board;
    bool read = false;
    reader->loginWithCustomId({"player0002", true, false}, [&](const services::LoginResult&) {
        reader->readLeaderboard("AllUserRanking_Stage2", 0, 10, [&](const std::vector<services::LeaderboardEntry>& entries) {
            board = entries;
            read = true;
        }, [](const services::BackendError& e) { FAIL() << e.report(); });
    }, [](const services::BackendError& e) { FAIL() << e.report(); });
    ASSERT_TRUE(other.pumpUntil([&] { return read; }));
    // player0002 logs in but posts no score, so the first player's row is the only one.
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].displayName, "たまご");
    EXPECT_EQ(board[0].value, score);
    EXPECT_EQ(board[0].position, 0);

    // The user data the result wrote is the device's.
    std::map<std::string, std::string> data;
    bool pulled = false;
    game.readUserData([&](const services::UserData& d) {
        data = d;
        pulled = true;
    }, [](const services::BackendError& e) { FAIL() << e.report(); });
    ASSERT_TRUE(tickUntil(w, [&] { return pulled; }));
    EXPECT_EQ(data["ステージスコア_02_01"], std::to_string(score));
    EXPECT_EQ(data["ステージスコア_02_02"], "1000");
    EXPECT_EQ(data["ステージのクリア状況"], "2");
}

}  // namespace
}  // namespace backend_test
