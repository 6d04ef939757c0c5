/*
 * Checks the scene changes and interface sounds that buttons reach through SceneTransition. A
 * transition acts in two steps: it deals with the music at once, then waits a short time before it
 * loads the target. The tests therefore look once right after the call and again after advancing
 * the clock. The fixture replaces the scenes with bare ones, and a table of member function
 * pointers runs the same checks over the transitions.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrontendWorld.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "frontend/SceneTransition.hpp"
#include "state/SceneNames.hpp"

using frontend_tests::FrontendWorld;
using game::SceneTransition;

namespace {

// One row for each transition: the member function to run, the scene it must load and whether the
// music stops, which can depend on the screen being left.
struct Leave {
    const char* operation;
    void (SceneTransition::*run)();
    const char* loads;
    bool stopsMusic;             // from an ordinary screen
    bool stopsMusicFromRanking;  // from "RankingScene"
};

// Going to the rankings keeps the music from either screen. Going from the rankings to the title
// keeps it too, while leaving an ordinary screen for the title stops it.
const Leave kLeaves[] = {
    {"TransitionIntoScene", &SceneTransition::TransitionIntoScene, "IntoScene", true, true},
    {"TransitionTitleScene", &SceneTransition::TransitionTitleScene, "TitleScene", true, false},
    {"TransitionStageSelectScene", &SceneTransition::TransitionStageSelectScene, "StageSelectScene", true, true},
    {"TransitionShopScene", &SceneTransition::TransitionShopScene, "ShopScene", true, true},
    {"TransitionRankingScene", &SceneTransition::TransitionRankingScene, "RankingScene", false, false},
    {"TransitionPictureBookScene", &SceneTransition::TransitionPictureBookScene, "PictureBookScene", true, true},
    {"TransitionResultScene", &SceneTransition::TransitionResultScene, "ResultScene", true, true},
    {"TransitionShortAnimeScene", &SceneTransition::TransitionShortAnimeScene, "ShortAnimeScene", true, true},
    {"TransitionInGameScene", &SceneTransition::TransitionInGameScene, "InGameScene", true, true},
    {"TransitionTutorial", &SceneTransition::TransitionTutorial, "TutorialScene", true, true},
};

class SceneTransitionTest : public ::testing::Test {
protected:
    FrontendWorld w;

    void SetUp() override {
        // Every scene as a bare screen, so that only the transition itself is under test.
        for (const char* name : game::kAllScenes) w.textScene(name);
    }
    SceneTransition& transition() { return w.component<SceneTransition>("SceneTransition"); }
};

TEST_F(SceneTransitionTest, RankingsKeepTheMusicEveryOtherTransitionStopsItAtOnce) {
    for (const char* from : {"StageSelectScene", "RankingScene"}) {
        for (const Leave& leave : kLeaves) {
            SCOPED_TRACE(std::string(leave.operation) + " from " + from);
            w.load(from);
            // Fresh music for each row, so that its handle tells what this one transition did.
            const engine::CueHandle music = w.playMusic();
            (transition().*leave.run)();
            const bool stops = std::string(from) == "RankingScene" ? leave.stopsMusicFromRanking : leave.stopsMusic;
            EXPECT_EQ(w.audio.status(music), stops ? engine::CueStatus::Removed : engine::CueStatus::Playing);
            // Just longer than the 0.25 s wait, so the load has happened by the next check.
            w.seconds(0.3);
            EXPECT_EQ(w.world.activeSceneName(), leave.loads);
            EXPECT_EQ(w.audio.status(music), stops ? engine::CueStatus::Removed : engine::CueStatus::Playing)
                << "the load itself leaves the music alone";
            // Ends music that a row left playing, so that it does not run into the next one.
            game::AudioBgmManager::instance()->StopBgm();
        }
    }
}

TEST_F(SceneTransitionTest, TitleTransitionLeavesAPausedBattle) {
    w.load("InGameScene");
    // A pause sets the time scale to 0. The title transition has to restore it at once, because
    // its own wait would otherwise not end.
    w.world.time().setTimeScale(0);
    game::PlayerBasicSetting::_IgnorePlayerShot = true;
    transition().TransitionTitleScene();
    EXPECT_EQ(w.world.time().timeScale(), 1.0f);
    EXPECT_FALSE(game::PlayerBasicSetting::_IgnorePlayerShot);
    w.seconds(0.2);
    EXPECT_EQ(w.world.activeSceneName(), "InGameScene") << "it still waits its 0.25 s";
    w.seconds(0.1);
    EXPECT_EQ(w.world.activeSceneName(), "TitleScene");
}

TEST_F(SceneTransitionTest, OtherTransitionsWaitInScaledTime) {
    for (const Leave& leave : kLeaves) {
        // The title transition is left out because it resets the time scale itself, as the test
        // above shows.
        if (std::string(leave.loads) == "TitleScene") continue;
        SCOPED_TRACE(leave.operation);
        // From the title, so that the rankings' and every other target is a change of scene.
        w.load("TitleScene");
        w.world.time().setTimeScale(0);
        (transition().*leave.run)();
        // Ten seconds at scale 0 are no game time at all, so the wait does not advance.
        w.seconds(10);
        EXPECT_EQ(w.world.activeSceneName(), "TitleScene") << "a paused game stands still";

        w.world.time().setTimeScale(0.25f);
        w.seconds(0.9);  // 0.225 s of game time
        EXPECT_EQ(w.world.activeSceneName(), "TitleScene");
        w.seconds(0.2);  // 0.275 s
        EXPECT_EQ(w.world.activeSceneName(), leave.loads);
        // Puts normal speed back before the next row loads its scene.
        w.world.time().setTimeScale(1);
    }
}

TEST_F(SceneTransitionTest, TransitionTimeIsAField) {
    // The scene sets the wait to 1.0 s instead of the usual 0.25 s: at 0.9 s nothing has changed,
    // at 1.1 s the shop is loaded.
    w.content.addScene("Slow", std::string(R"({"objects": [)") + frontend_tests::kManagers +
                                   R"(, {"name": "SceneTransition", "components": [
                                        {"type": "SceneTransition", "_TransitionTime": 1.0}]}]})");
    w.load("Slow");
    transition().TransitionShopScene();
    w.seconds(0.9);
    EXPECT_EQ(w.world.activeSceneName(), "Slow");
    w.seconds(0.2);
    EXPECT_EQ(w.world.activeSceneName(), "ShopScene");
}

TEST_F(SceneTransitionTest, SoundOperationsPlayTheirInterfaceSoundOnTheSoundManager) {
    struct Sound {
        void (SceneTransition::*run)();
        const char* cue;
    };
    const Sound sounds[] = {
        {&SceneTransition::PlaySeCancel, "SE_UI_Cancel"},     {&SceneTransition::PlaySeCommon, "SE_UI_Common"},
        {&SceneTransition::PlaySeDecision, "SE_UI_Decision"}, {&SceneTransition::PlaySeUIBeep, "SE_UI_Beep"},
        {&SceneTransition::PlaySeUIEggPad, "SE_UI_EggPad"},   {&SceneTransition::PlaySeUICursor, "SE_UI_Cursor"},
    };
    w.load("TitleScene");
    for (const Sound& s : sounds) {
        // Clearing the record first means that the single play found afterwards belongs to this
        // operation.
        w.audio.clearPlays();
        (transition().*s.run)();
        ASSERT_EQ(w.audio.plays().size(), 1u) << s.cue;
        EXPECT_EQ(w.audio.plays()[0].cue, s.cue);
        EXPECT_EQ(w.audio.plays()[0].player, "AudioSeManager");
    }
    EXPECT_EQ(w.world.activeSceneName(), "TitleScene") << "a sound alone leaves nowhere";
}

TEST_F(SceneTransitionTest, WorksWithoutTheManagers) {
    // This scene holds the transition object alone, with no sound or music manager. The sound
    // request must then play nothing, and the scene change must still go through.
    w.content.addScene("Bare",
                       R"({"objects": [{"name": "SceneTransition", "components": [{"type": "SceneTransition"}]}]})");
    w.load("Bare");
    transition().PlaySeDecision();
    transition().TransitionShopScene();
    w.seconds(0.3);
    EXPECT_EQ(w.world.activeSceneName(), "ShopScene");
    EXPECT_TRUE(w.audio.plays().empty());
}

}  // namespace
