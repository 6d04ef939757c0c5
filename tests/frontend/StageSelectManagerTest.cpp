/*
 * Checks the stage map: which places are open, which rank letter each shows and what choosing a
 * place changes. The screen builds itself from the save data when it loads, so the tests store
 * progress and scores first and then call open(). Places are numbered from 0 on the map, while
 * saved scores number their stages from 1. The chosen number is a static that outlives the scene,
 * unlike the visible selection.
 */
#include <gtest/gtest.h>

#include "frontend/FrontendWorld.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/RectTransform.hpp"
#include "platform/engine/ui/Text.hpp"
#include "state/SaveData.hpp"

namespace frontend_tests {
namespace {

using game::StageSelectManager;

// Short readers for the map's numbered objects; a place counts as open when its button is
// interactable.
struct StageSelectWorld : FrontendWorld {
    void open() { load("StageSelectScene"); }
    bool placeOpen(int i) { return component<engine::Button>("Canvas/Map/Place" + std::to_string(i)).interactable; }
    bool arrowShown(int i) { return object("Canvas/Map/Arrow" + std::to_string(i)).activeSelf(); }
    std::string text(const std::string& path) { return component<engine::Text>(path).text(); }
};

// Place i is open when i is at most the progress, but no further than place 2. Arrow i shows when
// place i + 1 is open: progress 1 opens places 0 and 1 and shows arrow 0. The coming-soon sign
// belongs to progress 3 exactly, and progress 6 no longer shows it.
TEST(StageSelectManagerTest, PlacesAndArrowsOpenByClearProgressUpToTheThirdStage) {
    const struct {
        int progress;
        std::vector<bool> open;    // places 0…5
        std::vector<bool> arrows;  // arrows 0…4
        bool comingSoon;
    } cases[] = {
        {0, {true, false, false, false, false, false}, {false, false, false, false, false}, false},
        {1, {true, true, false, false, false, false}, {true, false, false, false, false}, false},
        {2, {true, true, true, false, false, false}, {true, true, false, false, false}, false},
        {3, {true, true, true, false, false, false}, {true, true, false, false, false}, true},
        {6, {true, true, true, false, false, false}, {true, true, false, false, false}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        StageSelectWorld w;
        // Stored through a separate SaveData on the same store, before the screen reads it.
        game::SaveData(w.store).clearProgress().set(c.progress);
        w.open();
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(w.placeOpen(i), c.open[static_cast<std::size_t>(i)]) << "place " << i;
            // A closed place is drawn darker.
            const auto drawn = w.component<engine::Image>("Canvas/Map/Place" + std::to_string(i)).drawColor();
            EXPECT_EQ(drawn.r < 0.5f, !c.open[static_cast<std::size_t>(i)]) << "place " << i;
        }
        for (int i = 0; i < 5; ++i) EXPECT_EQ(w.arrowShown(i), c.arrows[static_cast<std::size_t>(i)]) << "arrow " << i;
        EXPECT_EQ(w.object("Canvas/Map/ComingSoon").activeSelf(), c.comingSoon);
        EXPECT_EQ(w.cues().at(0), "BGM_Out_StageSelect");
    }
}

// The limits are passed in the order S, A, B, and reaching a limit is enough: 10000 gives B, 9999
// still C. A best score of 0 gives no letter, and any other score below the B limit gives C.
TEST(StageSelectManagerTest, RankLettersFollowTheBestScoreAgainstTheLimits) {
    const struct {
        std::int32_t best;
        const char* text;
    } cases[] = {{0, ""},           {1, "<color=green>C</color>"},       {9999, "<color=green>C</color>"},
                 {10000, "<color=blue>B</color>"}, {17999, "<color=blue>B</color>"}, {18000, "<color=red>A</color>"},
                 {24999, "<color=red>A</color>"},  {25000, "<color=yellow>S</color>"}};
    for (const auto& c : cases) EXPECT_EQ(StageSelectManager::rankText(c.best, 25000, 18000, 10000), c.text) << c.best;

    StageSelectWorld w;
    const game::SaveData save(w.store);
    save.stageScore(1, 1).set(25000);  // the scene's S limit of the first stage
    save.stageScore(2, 1).set(28999);  // one below its A limit
    save.stageScore(2, 2).set(99999);  // second place does not count
    w.open();
    // Stage 1 of the save data appears on Place0, stage 2 on Place1. Only the first-place score
    // decides the letter, so 28999 gives B although 99999 is stored beside it.
    EXPECT_EQ(w.text("Canvas/Map/Place0/Rank"), "<color=yellow>S</color>");
    EXPECT_EQ(w.text("Canvas/Map/Place1/Rank"), "<color=blue>B</color>");
    EXPECT_EQ(w.text("Canvas/Map/Place2/Rank"), "");  // no score, no letter
}

TEST(StageSelectManagerTest, ChoosingAPlaceShowsItAndTheNextVisitStartsUnchosen) {
    StageSelectWorld w;
    game::SaveData(w.store).clearProgress().set(2);
    w.open();
    EXPECT_FALSE(w.object("Canvas/Map/StageSelectUI").activeSelf());
    EXPECT_FALSE(w.object("Canvas/PlayButtonRoot/PlayButton").activeSelf());
    EXPECT_EQ(w.text("Canvas/InfoPanel/Description"), "惑星を選択してください");
    // With nothing chosen the stage image stays in the scene but is fully transparent.
    EXPECT_EQ(w.component<engine::Image>("Canvas/InfoPanel/StageImage").color.a, 0.0f);

    w.component<engine::Button>("Canvas/Map/Place1").click();
    w.frames(1);
    // Place1 sets stage number 1, which is the second stage, hence the picture of planet 2.
    EXPECT_EQ(StageSelectManager::PlayGameStageNumber(), 1);
    EXPECT_TRUE(w.object("Canvas/Map/StageSelectUI").activeSelf());
    EXPECT_TRUE(w.object("Canvas/PlayButtonRoot/PlayButton").activeSelf());
    EXPECT_EQ(w.text("Canvas/InfoPanel/StageName"), "カルボナーラ星雲");
    EXPECT_EQ(w.component<engine::Image>("Canvas/InfoPanel/StageImage").sprite.name, "ui/stage_planet_2");
    // The selection frame moves to the point that belongs to the chosen place.
    EXPECT_EQ(w.component<engine::RectTransform>("Canvas/Map/StageSelectUI").anchoredPosition,
              w.component<engine::RectTransform>("Canvas/Map/MovePoint1").anchoredPosition);
    EXPECT_EQ(w.cues().back(), "SE_UI_Common");

    // Loading the screen again keeps the static number but must hide the frame and the play button
    // until a place is chosen.
    w.open();
    EXPECT_EQ(StageSelectManager::PlayGameStageNumber(), 1);  // kept for the next screens
    EXPECT_FALSE(w.object("Canvas/Map/StageSelectUI").activeSelf());
    EXPECT_FALSE(w.object("Canvas/PlayButtonRoot/PlayButton").activeSelf());
}

}  // namespace
}  // namespace frontend_tests
