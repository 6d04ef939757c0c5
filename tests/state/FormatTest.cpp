/*
 * Checks the two small text helpers of the results, zero-padded numbers and rank letters, by
 * comparing fixed inputs with the exact output.
 */
#include <gtest/gtest.h>

#include "state/NumberText.hpp"
#include "state/RankLetter.hpp"

using game::NumberText;
using game::RankLetter;

TEST(NumberText, PadsWithLeadingZerosToAtLeastTheDigitsAsked) {
    // The width is a minimum, so 1234 at 3 digits is not cut, and a minus sign is not counted: -7
    // becomes -007.
    const struct {
        std::int64_t value;
        int digits;
        const char* text;
    } cases[] = {
        {7, 3, "007"}, {0, 3, "000"}, {103, 3, "103"}, {1234, 3, "1234"}, {42, 7, "0000042"}, {-7, 3, "-007"}, {5, 0, "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberText::zeroPadded(c.value, c.digits), c.text) << c.value;
}

TEST(RankLetter, IsTestedFromTheTopWithEachLimitInclusive) {
    // Each limit is tried together with the score just below it: 25000 is S, 24999 is A.
    const struct {
        std::int32_t score;
        char rank;
    } cases[] = {
        {30000, 'S'}, {25000, 'S'}, {24999, 'A'}, {18000, 'A'}, {17999, 'B'}, {10000, 'B'}, {9999, 'C'}, {0, 'C'},
    };
    for (const auto& c : cases) EXPECT_EQ(RankLetter::of(c.score, 25000, 18000, 10000), c.rank) << c.score;
}

TEST(RankLetter, RichTextColoursEachLetter) {
    EXPECT_EQ(RankLetter::richText('S'), "<color=yellow>S</color>");
    EXPECT_EQ(RankLetter::richText('A'), "<color=red>A</color>");
    EXPECT_EQ(RankLetter::richText('B'), "<color=blue>B</color>");
    EXPECT_EQ(RankLetter::richText('C'), "<color=green>C</color>");
}
