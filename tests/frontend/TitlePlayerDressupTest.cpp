/*
 * Checks that the character on the title wears the costume stored in the save data, both when the
 * scene loads and when the costume changes while it is open.
 */
#include <gtest/gtest.h>

#include "frontend/FrontendWorld.hpp"
#include "frontend/TitlePlayerDressup.hpp"
#include "platform/engine/Animator.hpp"
#include "state/SaveData.hpp"

namespace frontend_tests {
namespace {

TEST(TitlePlayerDressupTest, TheTitleCharacterWearsTheActiveCostumeAndRestartsWaiting) {
    for (int costume : {0, 3, 7}) {
        SCOPED_TRACE(costume);
        FrontendWorld w;
        game::SaveData(w.store).activeDressup().set(costume);
        w.load("TitleScene");
        w.frames(2);
        auto& animator = w.component<engine::Animator>("Canvas/TitlePlayer");
        EXPECT_EQ(animator.getInteger("DressupID"), costume);
        EXPECT_EQ(animator.currentState(), "Wait" + std::to_string(costume));
        // Costumes are shown by scale, not by activity: the worn one has scale 1 and the other
        // seven 0.
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(w.object("Canvas/TitlePlayer/Body/Costume_" + std::to_string(k)).transform().localScale().x,
                      k == costume ? 1.0f : 0.0f);

        // A change of costume while the title is open.
        w.seconds(0.7);
        game::SaveData(w.store).activeDressup().set(5);
        w.component<game::TitlePlayerDressup>("Canvas/TitlePlayer").OnchangeTitlePlayer();
        w.frames(1);
        EXPECT_EQ(animator.currentState(), "Wait5");
        // The old animation had been running for 0.7 s, so a time near 0 shows that waiting began
        // anew.
        EXPECT_LT(animator.normalizedTime(), 0.1f);
    }
}

}  // namespace
}  // namespace frontend_tests
