/*
 * Plays the title's egg animation in a simulated front end and checks the handover to the picture
 * book. The fixture tests start on TitleScene and advance time by hand, so the checks between two
 * advances pin the order: the press sets the flag and removes the music, the sound follows, then
 * the scene changes, and the overlay goes last. The flag is what tells the next scene's black
 * panel to skip its fade-in. The last test needs no scene and reads the same flag through the
 * registry of statics.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrontendWorld.hpp"
#include "frontend/RecipeTransition.hpp"
#include "frontend/SceneTransition.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "services/ResultUIManager.hpp"
#include "services/UserLoginManager.hpp"

using frontend_tests::FrontendWorld;
using game::RecipeTransition;

namespace {

// The title holds the egg overlay; its picture-book button starts the egg animation.
class RecipeTransitionTest : public ::testing::Test {
protected:
    FrontendWorld w;

    void SetUp() override { w.load("TitleScene"); }
    // Gives null once the overlay is gone, so tests can check for its absence. Look it up again
    // after each advance instead of keeping the pointer.
    engine::GameObject* overlay() { return w.world.findByPath("EggTransition"); }
    float panelAlpha() { return w.component<engine::Image>("Canvas/BlackFadeManager").color.a; }
    // Both names must match: the same cue played on another player does not count.
    bool played(const std::string& player, const std::string& cue) {
        for (const auto& p : w.audio.plays())
            if (p.player == player && p.cue == cue) return true;
        return false;
    }
};

TEST_F(RecipeTransitionTest, EggAnimationLeadsToThePictureBookWithoutAFadeIn) {
    const engine::CueHandle music = w.playMusic();
    w.component<engine::Button>("Canvas/PictureBookButton").click();
    EXPECT_EQ(RecipeTransition::ShopFromTitle(), 1);
    EXPECT_EQ(w.audio.status(music), engine::CueStatus::Removed);
    w.seconds(0.1);
    EXPECT_TRUE(played("EggTransition", "SE_Out_EggAnime")) << "the egg sound plays on the overlay's own player";
    EXPECT_EQ(w.world.activeSceneName(), "TitleScene");

    // This brings the time since the press to 1.05 s, just after the scene change.
    w.seconds(0.95);
    ASSERT_EQ(w.world.activeSceneName(), "PictureBookScene");
    ASSERT_NE(overlay(), nullptr) << "the overlay lives on through the load";
    EXPECT_EQ(RecipeTransition::ShopFromTitle(), 0) << "the picture book's panel has seen and cleared the flag";
    EXPECT_EQ(panelAlpha(), 0.0f) << "no fade-in under the egg";

    w.seconds(1.0);
    EXPECT_EQ(overlay(), nullptr) << "and removes itself at the end of its animation";
    EXPECT_EQ(w.world.activeSceneName(), "PictureBookScene");

    // The next scene with a panel fades in as usual.
    w.component<game::SceneTransition>("SceneTransition").TransitionPictureBookScene();
    // The transition waits 0.25 s before it loads. One more frame lets the new panel start, still
    // nearly black above 0.8, and 0.3 s later the fade has ended.
    w.seconds(0.25);
    w.frames(1);
    EXPECT_GT(panelAlpha(), 0.8f);
    w.seconds(0.3);
    EXPECT_EQ(panelAlpha(), 0.0f);
}

TEST_F(RecipeTransitionTest, OverlaySurvivesOneLoadOnly) {
    w.component<RecipeTransition>("EggTransition").OnTransitionAnimation();
    w.seconds(1.05);
    ASSERT_EQ(w.world.activeSceneName(), "PictureBookScene");
    ASSERT_NE(overlay(), nullptr);
    // Leaving at once, before the animation ends: the overlay is still there to finish.
    w.component<game::SceneTransition>("SceneTransition").TransitionStageSelectScene();
    // 1.35 s after the start the overlay is still playing in a second new scene; the next second
    // takes it past its end.
    w.seconds(0.3);
    ASSERT_EQ(w.world.activeSceneName(), "StageSelectScene");
    w.seconds(1.0);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(w.world.activeSceneName(), "StageSelectScene") << "the overlay loads the picture book once";
}

TEST_F(RecipeTransitionTest, OverlayThatNeverPlayedGoesWithItsScene) {
    w.component<game::SceneTransition>("SceneTransition").TransitionStageSelectScene();
    w.seconds(0.3);
    ASSERT_EQ(w.world.activeSceneName(), "StageSelectScene");
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(RecipeTransition::ShopFromTitle(), 0);
}

TEST_F(RecipeTransitionTest, FlagAssignsRatherThanAdds) {
    RecipeTransition::setShopFromTitle(1);
    RecipeTransition::setShopFromTitle(1);
    EXPECT_EQ(RecipeTransition::ShopFromTitle(), 1) << "a second egg press still reads 1";
}

TEST(FrontendStaticsTest, FlagsAreStaticsOfTheRunWithProgramStartValues) {
    FrontendWorld w;
    // JSON values let integer and boolean flags share one table.
    struct Flag {
        const char* name;
        nlohmann::json initial, changed;
    };
    const Flag flags[] = {
        {"RecipeTransition._ShopFromTitle", 0, 1},
        {"UserLoginManager._CompleteLogin_Flag", false, true},
        {"ResultUIManager._ResultScore", 0, 123456},
    };
    // Values set by name in the registry are then read through the classes, which shows that both
    // reach the same storage. The reset at the end must bring back each initial value.
    auto& statics = engine::StaticRegistry::instance();
    for (const Flag& f : flags) {
        SCOPED_TRACE(f.name);
        EXPECT_EQ(statics.dump().at(f.name), f.initial);
        statics.set(f.name, f.changed);
        EXPECT_EQ(statics.dump().at(f.name), f.changed);
    }
    EXPECT_EQ(RecipeTransition::ShopFromTitle(), 1);
    EXPECT_TRUE(game::UserLoginManager::_CompleteLogin_Flag);
    EXPECT_EQ(game::ResultUIManager::_ResultScore, 123456);
    statics.resetAll();
    for (const Flag& f : flags) EXPECT_EQ(statics.dump().at(f.name), f.initial) << f.name;
}

}  // namespace
