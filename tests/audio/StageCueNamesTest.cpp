/*
 * Checks how a zero-based stage index becomes the one-based number in stage cue names.
 */
#include <gtest/gtest.h>

#include "audio/StageCueNames.hpp"

namespace {

TEST(StageCueNamesTest, StageMusicIsPlainDecimalOtherStageCuesThreeDigits) {
    struct Case {
        int stageIndex;
        const char* music;
        const char* pause;
    };
    // Music names put a constant "00" before the plain number, so index 9 gives "0010", while
    // numbered() pads to three digits and gives "010". The last row needs a sum wider than int.
    const Case cases[] = {
        {0, "BGM_In_Stage_001", "PauseFadeOut_001"},
        {3, "BGM_In_Stage_004", "PauseFadeOut_004"},
        {8, "BGM_In_Stage_009", "PauseFadeOut_009"},
        {9, "BGM_In_Stage_0010", "PauseFadeOut_010"},
        {2147483647, "BGM_In_Stage_002147483648", "PauseFadeOut_2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(game::StageCueNames::stageMusic(c.stageIndex), c.music);
        EXPECT_EQ(game::StageCueNames::numbered("PauseFadeOut_", c.stageIndex), c.pause);
    }
}

}  // namespace
