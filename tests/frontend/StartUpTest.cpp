/*
 * Checks the game's first scene: the volumes it applies from the save data, the opening movie with
 * its skip button, and the choice of the scene that follows. Each case writes the save data before
 * the scene loads, because the start-up code reads it then. Both ways out of the movie, watching
 * and skipping, must lead to the same choice.
 */
#include <gtest/gtest.h>

#include "frontend/FrontendWorld.hpp"
#include "frontend/GameInitializer.hpp"
#include "frontend/OpMovieManager.hpp"
#include "state/SaveData.hpp"

namespace frontend_tests {
namespace {

// Saved steps run from 0 to 5 and each is a fifth of full volume, so step 3 gives 0.6. With
// newGame at 0 the stored steps are replaced by 5. Steps outside the range, here 7 and -1, change
// neither the audio nor the save data.
TEST(StartUpTest, VolumeStepsComeFromTheSaveDataAndAFreshInstallStartsAtFive) {
    const struct {
        int newGame, bgm, se;
        float bgmVolume, seVolume;  // -1: left as the audio had it
        int bgmAfter, seAfter;
    } cases[] = {
        {0, 2, 0, 1.0f, 1.0f, 5, 5}, {1, 3, 0, 0.6f, 0.0f, 3, 0}, {1, 5, 1, 1.0f, 0.2f, 5, 1},
        {1, 7, -1, -1, -1, 7, -1},   {1, 0, 4, 0.0f, 0.8f, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.newGame << " " << c.bgm << " " << c.se);
        FrontendWorld w;
        // 0.33 is no multiple of a fifth, so a volume that was left alone can be told from one
        // that was set.
        w.audio.setCategoryVolume("BGM", 0.33f);
        w.audio.setCategoryVolume("SE", 0.33f);
        const game::SaveData save(w.store);
        save.newGame().set(c.newGame);
        save.bgmLevel().set(c.bgm);
        save.seLevel().set(c.se);
        w.world.loadSceneNow("IntoScene");
        EXPECT_FLOAT_EQ(w.audio.categoryVolume("BGM"), c.bgmVolume < 0 ? 0.33f : c.bgmVolume);
        EXPECT_FLOAT_EQ(w.audio.categoryVolume("SE"), c.seVolume < 0 ? 0.33f : c.seVolume);
        EXPECT_EQ(save.bgmLevel().get(), c.bgmAfter);
        EXPECT_EQ(save.seLevel().get(), c.seAfter);
        EXPECT_EQ(w.world.time().targetFrameRate(), 60);
        EXPECT_EQ(w.analytics.dump().at(0)["event"], "game_start");
    }
}

// The tutorialEnd value decides where the movie leads, however it ends. Leaving also has to find
// newGame at 1, whatever it was before.
TEST(StartUpTest, LeavingTheOpeningGoesToTheTutorialUntilItIsFinished) {
    const struct {
        int newGame, tutorialEnd;
        bool watchToTheEnd;
        const char* next;
    } cases[] = {{0, 0, false, "TutorialScene"}, {1, 0, true, "TutorialScene"}, {1, 1, false, "TitleScene"},
                 {1, 1, true, "TitleScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.newGame << c.tutorialEnd << c.watchToTheEnd);
        FrontendWorld w;
        const game::SaveData save(w.store);
        save.newGame().set(c.newGame);
        save.tutorialEnd().set(c.tutorialEnd);
        w.load("IntoScene");
        EXPECT_EQ(w.cues().at(0), "BGM_Out_OP");
        if (c.watchToTheEnd) {
            w.seconds(15);
        } else {
            // Lets the movie run for a moment before it is skipped.
            w.frames(30);
            w.component<game::OpMovieManager>("OpMovieManager").SkipOpMovie();
            w.seconds(0.5);
        }
        EXPECT_EQ(w.world.activeSceneName(), c.next);
        EXPECT_EQ(save.newGame().get(), 1);
    }
}

TEST(StartUpTest, ATouchWakesTheSkipButtonForItsTimeAndEachTouchStartsItsOwnTime) {
    FrontendWorld w;
    w.load("IntoScene");
    auto& movie = w.component<game::OpMovieManager>("OpMovieManager");
    engine::GameObject& skip = w.object("Canvas/SkipButton");
    EXPECT_FALSE(skip.activeSelf());
    movie.onActiveSkipButton();
    EXPECT_TRUE(skip.activeSelf());
    w.seconds(2);
    movie.onActiveSkipButton();
    // 3.1 s after the first touch but only 1.1 s after the second: a new touch does not extend the
    // time already running.
    w.seconds(1.1);  // the first touch's time is up and hides it
    EXPECT_FALSE(skip.activeSelf());
    w.seconds(2);  // the second touch's time is up as well
    movie.onActiveSkipButton();
    // Measured from the third touch alone, the button is still there 0.2 s before its time ends
    // and gone 0.1 s after.
    w.seconds(movie._ActiveTime - 0.2);
    EXPECT_TRUE(skip.activeSelf());
    w.seconds(0.3);
    EXPECT_FALSE(skip.activeSelf());
}

TEST(StartUpTest, TheOpeningSwitchesItsLookOnAndOff) {
    FrontendWorld w;
    w.load("IntoScene");
    // The vignette is on at 5 s and off again at 9.5 s.
    w.seconds(5);
    EXPECT_TRUE(w.object("Canvas/Vignette").activeSelf());
    w.seconds(4.5);
    EXPECT_FALSE(w.object("Canvas/Vignette").activeSelf());
}

}  // namespace
}  // namespace frontend_tests
