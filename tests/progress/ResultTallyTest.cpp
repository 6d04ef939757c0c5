/*
 * Checks the arithmetic behind the result screen: bonuses, capped score, rank, points and play
 * time. The fixture loads the stage table from the game content, and the tests feed values on and
 * beside the limits of its first stage to the static ResultTally functions and to the stage's own
 * rankOf. No scene is loaded.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "services/ResultTally.hpp"
#include "state/StageReference.hpp"
#include "support/GameWorld.hpp"

using game::ResultTally;

namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// The first stage as the game ships it; every boundary below is read from its own values.
class ResultTallyTest : public ::testing::Test {
protected:
    // The member order matters: stages is loaded through w, and stage refers into the object that
    // stages keeps alive.
    testing_support::GameWorld w;
    std::shared_ptr<const game::StageReference> stages =
        w.content.asset("record", "StageReference").as<game::StageReference>();
    const game::Stage& stage = stages->Stages().at(0);
};

// The count must match exactly, so one defeat too many loses the bonus just as one too few does.
TEST_F(ResultTallyTest, PerfectBonusOnlyForTheExactEnemyCount) {
    const std::int32_t total = stage.TotalEnemyCount();
    const struct {
        std::int32_t defeats;
        std::int32_t bonus;
    } cases[] = {{total, stage.PerfectBonus()}, {total - 1, 0}, {total + 1, 0}, {0, 0}};
    for (const auto& c : cases) EXPECT_EQ(ResultTally::perfectBonus(stage, c.defeats), c.bonus) << c.defeats << " defeats";
}

TEST_F(ResultTallyTest, NoDamageBonusOnlyWithoutAHit) {
    EXPECT_EQ(ResultTally::noDamageBonus(stage, 0), stage.NoDamageBonus());
    EXPECT_EQ(ResultTally::noDamageBonus(stage, 1), 0);
    EXPECT_EQ(ResultTally::noDamageBonus(stage, 7), 0);
}

// Below the enable time the bonus is enable / seconds * add, cut to an integer. Zero and negative
// times must be caught before that division, and a result too large for 32 bits ends at kMax.
TEST_F(ResultTallyTest, TimeBonusBelowTheEnableTimeAndNeverForATimeOfZero) {
    const float enable = stage.TimeBonusEnableTime();
    const float add = stage.TimeBonusAddScore();
    const struct {
        const char* what;
        float seconds;
        std::int32_t bonus;
    } cases[] = {
        {"at the enable time", enable, 0},
        {"above it", enable + 30, 0},
        {"half of it earns twice the add score", enable / 2, static_cast<std::int32_t>(2 * add)},
        {"just below it", enable - 0.5f, static_cast<std::int32_t>(enable / (enable - 0.5f) * add)},
        {"a time count that never started", 0.0f, 0},
        {"a negative time", -3.0f, 0},
        {"a time so short the bonus passes 32 bits", 1e-6f, kMax},
    };
    for (const auto& c : cases) EXPECT_EQ(ResultTally::timeBonus(stage, c.seconds), c.bonus) << c.what;
}

TEST_F(ResultTallyTest, FinalScoreAddsTheBonusesAndStopsAtTheLargestScore) {
    EXPECT_EQ(ResultTally::finalScore(12000, 5000, 3000, 4000), 24000);
    EXPECT_EQ(ResultTally::finalScore(0, 0, 0, 0), 0);
    // kMax - 10 + 5000 already passes 32 bits, so a plain 32-bit sum would overflow before any
    // cap.
    EXPECT_EQ(ResultTally::finalScore(kMax - 10, 5000, 3000, kMax), kMax);
}

// A limit belongs to the higher rank: a score equal to Rank_S is an S, one point less an A.
TEST_F(ResultTallyTest, RankBoundaries) {
    const struct {
        std::int32_t score;
        char rank;
    } cases[] = {{stage.Rank_S(), 'S'},     {stage.Rank_S() - 1, 'A'}, {stage.Rank_A(), 'A'},
                 {stage.Rank_B(), 'B'},     {stage.Rank_B() - 1, 'C'}, {0, 'C'},
                 {kMax, 'S'}};
    for (const auto& c : cases) EXPECT_EQ(stage.rankOf(c.score), c.rank) << c.score;
}

TEST_F(ResultTallyTest, PointsAreTheDefeatsTimesTheStageRateTruncated) {
    const float rate = stage.AddDefeatScoreToPiyotama();
    EXPECT_EQ(ResultTally::points(stage, 0), 0);
    EXPECT_EQ(ResultTally::points(stage, 7), static_cast<std::int32_t>(rate * 7));
    // Expecting kMax here relies on a stage rate of at least 1.
    EXPECT_EQ(ResultTally::points(stage, kMax), kMax);
}

// The float nearest to 83.45 lies slightly below it, so simply cutting its fraction, 0.449997 *
// 100, would give 44 hundredths instead of 45.
TEST_F(ResultTallyTest, PlayTimeReadsMinutesSecondsHundredthsUpToNinetyNineMinutes) {
    const struct {
        float seconds;
        std::optional<std::string> text;
    } cases[] = {
        {83.45f, "01\"23\"45"},
        {0.0f, "00\"00\"00"},
        {59.99f, "00\"59\"99"},
        {600.5f, "10\"00\"50"},
        {5999.0f, "99\"59\"00"},
        {6000.0f, std::nullopt},  // 100 minutes: the text is left as it was
        {9000.0f, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ResultTally::playTimeText(c.seconds), c.text) << c.seconds;
}

}  // namespace
