/*
 * Checks the short animation shown before a battle: when it may be skipped, how the count of
 * watched animations is raised and sent to the backend, and how it hands over to the battle. The
 * helper world stores the chosen stage and the watched count before it loads the scene, since the
 * scene reads both as it starts. Results are read from the save data, the recorded backend
 * requests, the analytics events, the cues and the log.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "frontend/ShortAnimeInitializer.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Text.hpp"
#include "support/BackendWorld.hpp"

namespace frontend_tests {
namespace {

struct ShortAnimeWorld : testing_support::BackendWorld {
    ShortAnimeWorld() {
        useBackend({{"accounts", {"k3v9x2ab"}}, {"loggedIn", true}});
    }
    // The stage counts from 0. Two frames after the load let the scene's start-up work finish
    // before the checks.
    void open(int stage, int watched) {
        game::StageSelectManager::_PlayGameStageNumber = stage;
        save().shortMoviePlayback().set(watched);
        world.loadSceneNow("ShortAnimeScene");
        frames(2);
    }
    // Lists the scene names sent with one kind of event, in order, so a test can check both
    // content and number.
    std::vector<std::string> events(const std::string& name) {
        std::vector<std::string> out;
        for (const auto& e : analytics.dump())
            if (e["event"] == name) out.push_back(e["params"]["scene_name"].get<std::string>());
        return out;
    }
};

// Skipping needs a watched count above the stage number: stage 1 with count 2 can be skipped,
// stage 2 with count 2 cannot. An unseen animation raises the count by one, so stage 2 with count
// 1 gives 2, not 3.
TEST(ShortAnimeInitializerTest, OnlyAnAnimationSeenBeforeCanBeSkipped) {
    const struct {
        int stage, watched;
        bool skip;
        int after;
    } cases[] = {{0, 0, false, 1}, {0, 1, true, 1}, {2, 1, false, 2}, {1, 2, true, 2}, {2, 2, false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", watched " << c.watched);
        ShortAnimeWorld w;
        w.open(c.stage, c.watched);
        EXPECT_EQ(w.object("Canvas/SkipButton").activeSelf(), c.skip);
        EXPECT_EQ(w.save().shortMoviePlayback().get(), c.after);
        const auto& requests = w.backend->requests();
        if (c.skip) {
            // The count did not change, so there is nothing to send.
            EXPECT_TRUE(requests.empty());
        } else {
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0]["data"], nlohmann::json({{"ショートムービー視聴状況", std::to_string(c.after)}}));
        }
        // Event names count stages from 1, so stage 0 is reported as "stage1".
        EXPECT_EQ(w.events("cutscene_start"), std::vector<std::string>{"stage" + std::to_string(c.stage + 1)});
    }
}

TEST(ShortAnimeInitializerTest, TheCaptionNamesTheStageAndItsMusicCarriesIntoTheBattle) {
    ShortAnimeWorld w;
    w.open(0, 0);
    EXPECT_EQ(w.component<engine::Text>("Canvas/Caption/Text").text(), "ステージ1:サニーサイド星");
    EXPECT_EQ(w.cues().at(0), "BGM_In_Stage_001");
    EXPECT_TRUE(w.logged("ショートムービー視聴状況を更新しました：1"));
}

TEST(ShortAnimeInitializerTest, EveryExitSendsTheSkipEventOnceAndEntersTheBattle) {
    for (bool pressSkip : {false, true}) {
        SCOPED_TRACE(pressSkip);
        ShortAnimeWorld w;
        w.open(0, 1);
        if (pressSkip) {
            w.component<engine::Button>("Canvas/SkipButton").click();
            // The second press must not send a second skip event.
            w.component<engine::Button>("Canvas/SkipButton").click();
            w.frames(40);
        } else {
            w.seconds(7);
        }
        EXPECT_EQ(w.events("cutscene_skip"), std::vector<std::string>{"stage1"});
        EXPECT_EQ(w.world.activeSceneName(), "InGameScene");
        const auto cues = w.cues();
        EXPECT_EQ(cues.front(), "BGM_In_Stage_001");
        // A single start across both scenes means the battle does not start its music again.
        EXPECT_EQ(std::count(cues.begin(), cues.end(), "BGM_In_Stage_001"), 1);
    }
}

TEST(ShortAnimeInitializerTest, AFailedWriteKeepsTheRaisedCountAndOnlyLogs) {
    ShortAnimeWorld w;
    w.useBackend({{"outcomes", {{"writeUserData", {{"error", {{"code", "network_failure"}, {"message", "t"}}}}}}}});
    w.open(0, 0);
    // The count is raised on the device even though the backend refused the write.
    EXPECT_EQ(w.save().shortMoviePlayback().get(), 1);
    EXPECT_TRUE(w.logged("ショートムービー視聴状況の更新に失敗しました\nnetwork_failure: t"));
}

}  // namespace
}  // namespace frontend_tests
