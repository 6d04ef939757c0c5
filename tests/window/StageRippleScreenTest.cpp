/*
 * Draws the battle with stage index 0 and then 1, and checks that only index 1 displaces the
 * picture while the three hearts stay at the same points, x = 84, 176 and 268.
 */
#include "state/SortieRecord.hpp"
#include "window/BattleScreenshot.hpp"

namespace {

using window_tests::Rgb;
using StageRippleScreenTest = window_tests::BattleScreenshot;

bool reddish(Rgb c) { return c.r > 180 && c.g < 140 && c.b < 160; }

TEST_F(StageRippleScreenTest, OnlyTheSecondStageRipplesAndTheInterfaceStaysStill) {
    for (int stage : {0, 1}) {
        SCOPED_TRACE("stage " + std::to_string(stage + 1));
        game::SortieRecord::current().stageIndex = stage;
        shoot(90);
        if (stage == 1) EXPECT_GT(displacement, 0.001f) << "the picture ripples from the start";
        else EXPECT_EQ(displacement, 0) << "the picture goes to the screen as it is";
        for (int heart = 0; heart < 3; ++heart) EXPECT_TRUE(reddish(at(84 + heart * 92, 66))) << "heart " << heart << " in its place";
    }
    // The record outlives this test, so later ones get index 0 again.
    game::SortieRecord::current().stageIndex = 0;
}

}  // namespace
