/*
 * Checks the black panel that covers scene changes, by reading its alpha, its touch blocking and
 * the world's time scale at set moments. The fixture gives each scene name a text scene, and
 * "Faded" also gets the panel. A test loads a scene, which runs one frame, then starts a fade or a
 * transition and steps the clock between its expectations. Several cases set the time scale to 0
 * first, because the fades have to run while a battle is paused.
 */
#include <gtest/gtest.h>

#include <string>

#include "FrontendWorld.hpp"
#include "frontend/BlackFadeManager.hpp"
#include "frontend/RecipeTransition.hpp"
#include "platform/engine/ui/Image.hpp"
#include "state/SceneNames.hpp"

using frontend_tests::FrontendWorld;
using game::BlackFadeManager;

namespace {

const char* kPanel = R"(, {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"template": "ui/BlackFadePanel"}]})";

class BlackFadeManagerTest : public ::testing::Test {
protected:
    FrontendWorld w;

    // Gives the transitions a target to load. "Faded" is the one scene here with the panel, so a
    // test that ends elsewhere can no longer use fade() or panel().
    void SetUp() override {
        for (const char* name : game::kAllScenes) w.textScene(name);
        w.textScene("Faded", kPanel);
    }
    BlackFadeManager& fade() { return w.component<BlackFadeManager>("Canvas/BlackFadeManager"); }
    engine::Image& panel() { return w.component<engine::Image>("Canvas/BlackFadeManager"); }
    float alpha() { return panel().color.a; }
};

TEST_F(BlackFadeManagerTest, SceneFadesInFromBlackAndLetsTouchesThrough) {
    w.load("Faded");
    EXPECT_FALSE(panel().raycastTarget);
    EXPECT_TRUE(panel().enabled());
    EXPECT_EQ(panel().color.r, 0);
    EXPECT_GT(alpha(), 0.8f) << "black at first, one frame into the fade";
    w.seconds(0.1);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    w.seconds(0.2);
    EXPECT_EQ(alpha(), 0.0f);
}

TEST_F(BlackFadeManagerTest, FadeInCompletesWhileTheGameIsPaused) {
    // Set before the load, so the automatic fade-in runs with game time stopped from its first
    // frame.
    w.world.time().setTimeScale(0);
    w.load("Faded");
    w.seconds(0.3);
    EXPECT_EQ(alpha(), 0.0f);
    fade().FadeIn();
    EXPECT_EQ(alpha(), 1.0f);
    w.seconds(0.3);
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_EQ(w.world.time().timeScale(), 0.0f) << "fading in leaves the pause alone";
}

TEST_F(BlackFadeManagerTest, EggAnimationFlagSkipsTheFadeInOnceAndIsCleared) {
    // The flag has to be set before the load, since the panel takes it up and puts it back to 0 as
    // the scene starts.
    game::RecipeTransition::setShopFromTitle(1);
    w.load("Faded");
    EXPECT_EQ(game::RecipeTransition::ShopFromTitle(), 0);
    EXPECT_EQ(alpha(), 0.0f) << "the egg overlay covers the entry, the panel stays clear";
    w.world.loadSceneNow("Faded");
    w.frames(1);
    EXPECT_GT(alpha(), 0.8f) << "the next scene fades in again";
}

TEST_F(BlackFadeManagerTest, FadeOutBlocksTouchesRunsOnRealTimeAndRestoresTime) {
    w.load("Faded");
    w.seconds(0.3);
    w.world.time().setTimeScale(0);
    fade().FadeOut();
    EXPECT_TRUE(panel().raycastTarget);
    EXPECT_EQ(alpha(), 0.0f);
    w.seconds(0.1);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_EQ(w.world.time().timeScale(), 0.0f) << "normal time comes back only once black";
    w.seconds(0.2);
    EXPECT_EQ(alpha(), 1.0f);
    EXPECT_EQ(w.world.time().timeScale(), 1.0f);
    EXPECT_TRUE(panel().raycastTarget);
    EXPECT_EQ(w.world.activeSceneName(), "Faded") << "the caller loads the next scene";
}

TEST_F(BlackFadeManagerTest, InGameForTitleLoadsAtOnceBehindBlackAtNormalSpeed) {
    w.load("Faded");
    const engine::CueHandle music = w.playMusic("BGM_In_Stage_001");
    w.world.time().setTimeScale(0);
    fade().TransitionInGameForTitle();
    // No frame has run since the call, so the black comes from the call itself and not from a
    // fade.
    EXPECT_EQ(panel().color, (engine::Color{0, 0, 0, 1}));
    w.frames(1);
    EXPECT_EQ(w.world.activeSceneName(), "TitleScene");
    EXPECT_EQ(w.world.time().timeScale(), 1.0f) << "left from a paused battle, the title's waits must run";
    EXPECT_EQ(w.audio.status(music), engine::CueStatus::Playing);
}

TEST_F(BlackFadeManagerTest, InGameForStageSelectLeavesAPausedBattle) {
    w.load("Faded");
    w.seconds(0.3);
    const engine::CueHandle music = w.playMusic("BGM_In_Stage_001");
    w.world.time().setTimeScale(0);
    fade().TransitionInGameForStageSelect();
    EXPECT_EQ(w.world.time().timeScale(), 1.0f);
    // The battle music is already removed when the call returns, unlike on the way to the title,
    // where it plays on.
    EXPECT_EQ(w.audio.status(music), engine::CueStatus::Removed);
    EXPECT_TRUE(panel().raycastTarget);
    EXPECT_EQ(alpha(), 0.0f);
    // The steps add up to 0.05 s (mid-fade), 0.15 s (past the 0.1 s fade), 0.45 s (just short of
    // the 0.5 s wait) and 0.55 s (past it).
    w.seconds(0.05);
    EXPECT_GT(alpha(), 0.0f);
    EXPECT_LT(alpha(), 1.0f);
    w.seconds(0.1);
    EXPECT_EQ(alpha(), 1.0f) << "a 0.1 s fade";
    w.seconds(0.3);
    EXPECT_EQ(w.world.activeSceneName(), "Faded") << "the wait is 0.5 s";
    w.seconds(0.1);
    EXPECT_EQ(w.world.activeSceneName(), "StageSelectScene");
}

TEST_F(BlackFadeManagerTest, PanelWithoutAnImageIsReportedAndDoesNothing) {
    w.textScene("NoImage", R"(, {"name": "Fade", "components": [{"type": "BlackFadeManager"}]})");
    w.load("NoImage");
    auto& f = w.component<BlackFadeManager>("Fade");
    f.FadeIn();
    f.FadeOut();
    w.seconds(0.3);
    bool reported = false;
    for (const auto& line : engine::Log::lines()) reported |= line.find("has no Image") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_EQ(w.world.activeSceneName(), "NoImage");
}

}  // namespace
