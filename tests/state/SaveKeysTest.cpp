/*
 * Pins the exact text of the numbered save keys and the numbers for which no key may be made.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "state/SaveKeys.hpp"

using game::SaveKeys;

// The expected keys are written out in full, since a value saved under one spelling is not found
// under another. Defeat keys pad to three digits, so 7, 12 and 103 end in 007, 012 and 103; a
// score key holds the stage first, then the place.
TEST(SaveKeys, FamiliesAppendTheNumberBehindTheirZero) {
    const struct {
        std::string made, expected;
    } cases[] = {
        {SaveKeys::equipment(1), "EQUIPMENT_ID_01"},
        {SaveKeys::equipment(3), "EQUIPMENT_ID_03"},
        {SaveKeys::equipment(6), "EQUIPMENT_ID_06"},
        {SaveKeys::dressup(0), "DRESSUP_ID_00"},
        {SaveKeys::dressup(8), "DRESSUP_ID_08"},
        {SaveKeys::stageClearCount(1), "STAGE_CLEARCOUNT_ID_01"},
        {SaveKeys::stageClearCount(6), "STAGE_CLEARCOUNT_ID_06"},
        {SaveKeys::stagePlayCount(2), "STAGE_PLAYCOUNT_ID_02"},
        {SaveKeys::stageScore(1, 1), "STAGE_SCORE_ID_01_01"},
        {SaveKeys::stageScore(2, 5), "STAGE_SCORE_ID_02_05"},
        {SaveKeys::stageScore(6, 3), "STAGE_SCORE_ID_06_03"},
        {SaveKeys::defeat(1), "DEFEAT_ENE001"},
        {SaveKeys::defeat(7), "DEFEAT_ENE007"},
        {SaveKeys::defeat(12), "DEFEAT_ENE012"},
        {SaveKeys::defeat(103), "DEFEAT_ENE103"},
        {SaveKeys::defeat(301), "DEFEAT_ENE301"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

// The other families have room for one digit behind a fixed zero, so 10 is already refused, while
// defeat keys take three digits and refuse 1000.
TEST(SaveKeys, NumbersThatWouldMakeAKeyNobodyReadsAreRefused) {
    EXPECT_THROW(SaveKeys::equipment(10), std::out_of_range);
    EXPECT_THROW(SaveKeys::dressup(-1), std::out_of_range);
    EXPECT_THROW(SaveKeys::stageScore(10, 1), std::out_of_range);
    EXPECT_THROW(SaveKeys::stageScore(1, 10), std::out_of_range);
    EXPECT_THROW(SaveKeys::defeat(1000), std::out_of_range);
    EXPECT_THROW(SaveKeys::defeat(-1), std::out_of_range);
}
