/*
 * Plays the battle scene in this process and judges its last picture by counting pixels of one
 * colour in boxes on the reference screen. Each test hands shoot a callback that places the boss
 * or starts the cut-in, then reads the picture and time scale shoot leaves in the fixture, so
 * shoot has to come first. Since countIn samples every other pixel both ways, thresholds compare
 * with a quarter of the box's area.
 */
#include "battle/BlowStickController.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/World.hpp"
#include "window/BattleScreenshot.hpp"

namespace {

using window_tests::Rgb;
using BossFightScreenTest = window_tests::BattleScreenshot;

// With 3.3 falling at x 1620, a unit is 200 reference pixels, so 7.5 falls at 2460, past the right
// edge at 1920: the boss starts out of view.
void placeMedamaya(engine::World& w) { w.instantiate("bosses/Ene101_Medamaya", {7.5f, 0, 0}); }
// The same boss past its entry, choosing its first attack at its home.
void medamayaAtHome(engine::World& w) {
    w.instantiate("bosses/Ene101_Medamaya", {3.3f, 0, 0}).get<engine::Animator>()->play("Choose");
}

// Green stays below 200 here and above 200 in warningYellow, so no pixel counts as both yolk and
// warning.
bool yolk(Rgb c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 80; }
bool warningYellow(Rgb c) { return c.r > 220 && c.g > 200 && c.b < 110; }
bool white(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }

TEST_F(BossFightScreenTest, TheWarningBandAnnouncesTheBossByName) {
    shoot(60, placeMedamaya);
    EXPECT_GT(countIn(760, 420, 1160, 520, warningYellow), 800) << "WARNING! in yellow across the middle";
    EXPECT_GT(countIn(800, 560, 1120, 650, white), 300) << "the boss's name being typed below it";
}

TEST_F(BossFightScreenTest, TheBossStandsOnTheRightWithTheBandGone) {
    shoot(30, medamayaAtHome);
    // Its home is (3.3, 0): 1620, 540 on the reference screen; the yolk fills most of its middle.
    EXPECT_GT(countIn(1500, 440, 1740, 640, yolk), 2000) << "the fried egg's yolk";
    EXPECT_EQ(countIn(760, 420, 1160, 520, warningYellow), 0) << "the band has folded away";
    EXPECT_EQ(timeScale, 1);
}

TEST_F(BossFightScreenTest, TheCutInFreezesTheBattleAndShowsTheCostumeOnItsBand) {
    shoot(40, [](engine::World& w) {
        auto& button = w.createObject("CutInButton").add<game::BlowStickController>();
        button._CutInEffect = {engine::TemplateRef{"cutin/CutIn_0"}};
        button.StartCutIn();
    });
    EXPECT_EQ(timeScale, 0) << "the battle stands while the cut-in plays";
    EXPECT_GT(countIn(860, 420, 1060, 660, white), 1500) << "the egg in the middle";
    // The box gives 200 × 240 = 48000 samples, so the band must fill more than a quarter of it.
    EXPECT_GT(countIn(0, 300, 400, 780, [](Rgb c) { return c.r > 220 && c.g > 140 && c.b < 100; }), 12000)
        << "the orange band across the screen";
    const Rgb dimmed = at(100, 100);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 400) << "the battle dimmed behind it";
}

}  // namespace
