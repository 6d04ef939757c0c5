#include "battle/InGameUIManager.hpp"
#include "window/BattleScreenshot.hpp"

namespace {

using window_tests::Rgb;

class BattleScreenTest : public window_tests::BattleScreenshot {
protected:
    // Reference-screen pixels in a box that are nearly white.
    int whiteIn(int x0, int y0, int x1, int y1) const {
        return countIn(x0, y0, x1, y1, [](Rgb c) { return c.r > 220 && c.g > 220 && c.b > 220; });
    }
};

bool reddish(Rgb c) { return c.r > 180 && c.g < 140 && c.b < 160; }
bool near(Rgb a, Rgb b, int tolerance = 30) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(BattleScreenTest, TheInterfaceShowsHeartsScoreTimeGaugeAndPauseWhereAThumbExpectsThem) {
    shoot(60);
    for (int heart = 0; heart < 3; ++heart) EXPECT_TRUE(reddish(at(84 + heart * 92, 66))) << "heart " << heart;
    EXPECT_FALSE(reddish(at(84 + 3 * 92, 66))) << "no fourth heart without the sauce";
    const Rgb pill = at(620, 40);
    EXPECT_LT(pill.r + pill.g + pill.b, 300) << "the score sits on a dark pill to read on any sky";
    EXPECT_GT(whiteIn(620, 60, 1000, 130), 300) << "the white score digits";
    EXPECT_TRUE(near(at(200, 1080 - 68), {114, 244, 255}, 40)) << "the full gauge in its light colour, bottom left";
    const Rgb pause = at(1920 - 102, 92);
    EXPECT_GT(pause.r + pause.g + pause.b, 400) << "the light pause button, top right";
}

TEST_F(BattleScreenTest, LosingTheWindowFocusOpensThePausePopup) {
    shoot(60, {}, true);
    EXPECT_EQ(timeScale, 0);
    EXPECT_TRUE(near(at(960, 300), {255, 246, 228})) << "the popup's panel in the middle";
    EXPECT_TRUE(near(at(760, 645), {116, 208, 82}, 50)) << "the green resume button";
    EXPECT_LT(at(100, 540).g, 150) << "the battle dimmed behind it";
}

TEST_F(BattleScreenTest, TheGameOverPopupOffersTheContinue) {
    shoot(60, [](engine::World& w) { w.find("UIManager")->get<game::InGameUIManager>()->DestroyPlayer(); });
    EXPECT_EQ(timeScale, 0);
    EXPECT_TRUE(near(at(960, 300), {255, 246, 228})) << "the panel";
    EXPECT_TRUE(reddish(at(700, 230))) << "the red header";
    EXPECT_TRUE(near(at(720, 600), {255, 138, 184}, 60)) << "the pink continue button";
}

}  // namespace
