#include <functional>

#include "frontend/ItemSelect.hpp"
#include "frontend/TutorialUIManager.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Button.hpp"
#include "window/BattleScreenshot.hpp"

namespace {

using window_tests::Rgb;

class TutorialScreenTest : public window_tests::BattleScreenshot {
protected:
    void SetUp() override {
        BattleScreenshot::SetUp();
        scene = "TutorialScene";
    }
};

bool white(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }
bool bandOrange(Rgb c) { return c.r > 220 && c.g > 140 && c.b < 100; }
int brightness(Rgb c) { return c.r + c.g + c.b; }

// Runs `then` that many frames later.
void afterFrames(engine::World& w, int frames, std::function<void()> then) {
    if (frames == 0) return then();
    w.post([&w, frames, then = std::move(then)]() mutable { afterFrames(w, frames - 1, std::move(then)); });
}

// The special-item step closes its spotlight on the finisher button; pressing it then plays the
// cut-in over the tutorial's dimmed screen with the tutorial standing still.
TEST_F(TutorialScreenTest, TheFinisherStepPlaysTheCutInOverTheSpotlight) {
    shoot(60, [](engine::World& w) {
        engine::GameObject* tutorial = w.find("TutorialUIManager");
        ASSERT_NE(tutorial, nullptr);
        tutorial->get<game::TutorialUIManager>()->WaveSignal04();
        // Half a second later, once the spotlight has closed in, the player presses the button
        // that the step has shown.
        afterFrames(w, 30, [&w] {
            engine::GameObject* button = w.findByPath("Canvas_InGame/BlowStick/CutinBtn", false);
            ASSERT_NE(button, nullptr) << "the step shows the finisher button";
            button->get<engine::Button>()->click();
        });
    });
    EXPECT_EQ(game::ItemSelect::_Sortie_02, 4) << "the tutorial's finisher is the screen-clearing item";
    EXPECT_EQ(timeScale, 0) << "the tutorial stands while the cut-in plays";
    EXPECT_GT(countIn(860, 420, 1060, 660, white), 1500) << "the egg in the middle";
    EXPECT_GT(countIn(0, 300, 400, 780, bandOrange), 12000) << "the orange band across the screen, above the overlay";
    // The button (200 wide, at 1360, 880) is lit through the 120-wide spotlight; its rim lies
    // under the tutorial's dim as well as the cut-in's.
    EXPECT_GT(brightness(at(1360, 900)), brightness(at(1440, 900)) + 80) << "the spotlight on the finisher button";
}

}  // namespace
