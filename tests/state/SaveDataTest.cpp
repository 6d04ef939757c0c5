/*
 * Drives the save data over an in-memory store, writing through typed entries and then looking in
 * the store under the literal key. This pins the key names, addition that stops at the integer
 * limits, the five best scores per stage, the clear progress and the daily ad views, the last with
 * a calendar whose date the test sets. The final two tests do without the fixture: one reaches the
 * store through a world, the other reads the system date.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/World.hpp"
#include "state/SaveData.hpp"
#include "state/SystemCalendar.hpp"

using game::LocalCalendar;
using game::SaveData;
using game::SaveInt;
using game::SaveString;

namespace {

class SaveDataTest : public ::testing::Test {
protected:
    // Declared before save, because members are initialised in this order and save is built on the
    // store. Each test gets a new fixture and so begins with no keys.
    engine::MemoryKeyValueStore store;
    SaveData save{store};

    // Writes all five places, zeros included, so nothing of an earlier case remains. Places count
    // from 1, the array from 0.
    void storeScores(int stage, std::array<std::int32_t, 5> scores) {
        for (int p = 1; p <= 5; ++p) save.stageScore(stage, p).set(scores[p - 1]);
    }
};

class FakeCalendar : public LocalCalendar {
public:
    // A date is packed as year × 10000 + month × 100 + day, here 20261223. Tests move the day by
    // assigning to it.
    std::int32_t day = dateNumber(2026, 12, 23);
    std::int32_t today() const override { return day; }
};

}  // namespace

TEST_F(SaveDataTest, EveryIntegerKeyReadsZeroWhenAbsentAndIsStoredUnderItsName) {
    // Each case holds a function and not a finished entry, because the table is static in shape
    // while the entry has to be made from the fixture's save.
    const struct {
        std::function<SaveInt(const SaveData&)> entry;
        const char* key;
    } cases[] = {
        {[](const SaveData& s) { return s.possessionPoints(); }, "POSSESSION_PT"},
        {[](const SaveData& s) { return s.itemCount(1); }, "EQUIPMENT_ID_01"},
        {[](const SaveData& s) { return s.itemCount(6); }, "EQUIPMENT_ID_06"},
        {[](const SaveData& s) { return s.dressupOwned(2); }, "DRESSUP_ID_02"},
        {[](const SaveData& s) { return s.activeDressup(); }, "ACTIVE_DRESSUP_ID"},
        {[](const SaveData& s) { return s.clearProgress(); }, "STAGE_CLEARPROGRESS"},
        {[](const SaveData& s) { return s.clearCount(3); }, "STAGE_CLEARCOUNT_ID_03"},
        {[](const SaveData& s) { return s.playCount(4); }, "STAGE_PLAYCOUNT_ID_04"},
        {[](const SaveData& s) { return s.stageScore(2, 5); }, "STAGE_SCORE_ID_02_05"},
        {[](const SaveData& s) { return s.defeatCount(301); }, "DEFEAT_ENE301"},
        {[](const SaveData& s) { return s.defeatCount(7); }, "DEFEAT_ENE007"},
        {[](const SaveData& s) { return s.shortMoviePlayback(); }, "SHORTMOVIE_PLAYBACK"},
        {[](const SaveData& s) { return s.bgmLevel(); }, "AUDIOLEVEL_BGM"},
        {[](const SaveData& s) { return s.seLevel(); }, "AUDIOLEVEL_SE"},
        {[](const SaveData& s) { return s.newGame(); }, "NEWGAME"},
        {[](const SaveData& s) { return s.tutorialEnd(); }, "TUTORIALEND"},
        {[](const SaveData& s) { return s.startupItemGranted(); }, "GETSTARTUPITEM"},
        {[](const SaveData& s) { return s.adViewsLeft(); }, "ADS_ACTIVECOUNT"},
        {[](const SaveData& s) { return s.lastLoginDate(); }, "LASTLOGINDATE"},
        {[](const SaveData& s) { return s.debugMaxShootGage(); }, "DebugMaxShootGage"},
        {[](const SaveData& s) { return s.adRewardPoints(); }, "PossessionPtKey"},
        {[](const SaveData& s) { return s.gameScoreReset(); }, "GameScoreResetKey"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SaveInt entry = c.entry(save);
        EXPECT_EQ(entry.key(), c.key);
        EXPECT_EQ(entry.get(), 0);
        // Reading must not create the key; a get() that stored its default of 0 would fail here.
        EXPECT_FALSE(store.hasKey(c.key));
        entry.set(42);
        EXPECT_EQ(store.getInt(c.key), 42);
        entry.remove();
        EXPECT_FALSE(store.hasKey(c.key));
    }
    // Each case removed its own key, so anything still here was written under a name other than
    // the expected one.
    EXPECT_TRUE(store.keys().empty());
}

TEST_F(SaveDataTest, StringKeysReadEmptyWhenAbsentAndAreStoredUnderTheirNames) {
    const struct {
        std::function<SaveString(const SaveData&)> entry;
        const char* key;
    } cases[] = {
        {[](const SaveData& s) { return s.userId(); }, "USER_ID"},
        {[](const SaveData& s) { return s.userName(); }, "USER_NAME"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SaveString entry = c.entry(save);
        EXPECT_EQ(entry.get(), "");
        // Text outside ASCII has to come back from the store unchanged.
        entry.set("たまご");
        EXPECT_EQ(store.getString(c.key), "たまご");
    }
}

TEST_F(SaveDataTest, AddingReadsAddsAndWritesBackWithoutWrappingPastThirtyTwoBits) {
    EXPECT_EQ(save.possessionPoints().add(500), 500);
    // 500 − 120 = 380: add() returns the new total, not the amount added.
    EXPECT_EQ(save.possessionPoints().add(-120), 380);
    EXPECT_EQ(store.getInt("POSSESSION_PT"), 380);

    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    // One below the limit plus 10 would overflow, so the sum has to stop at the limit. The same
    // goes for min + 1 − 10 at the lower end.
    save.defeatCount(1).set(max - 1);
    EXPECT_EQ(save.defeatCount(1).add(10), max);
    save.possessionPoints().set(min + 1);
    EXPECT_EQ(save.possessionPoints().add(-10), min);
}

TEST_F(SaveDataTest, BestScoreInsertion) {
    using Five = std::array<std::int32_t, 5>;
    // place is the rank the score took, counted from 1, or 0 if it did not enter. Equal scores go
    // below those already there: 300 into 500, 400, 300, 200, 100 takes place 4 and pushes out the
    // 100. A stored 0 marks an empty place, so a score of 0 cannot enter.
    const struct {
        const char* what;
        Five before;
        std::int32_t score;
        int place;
        Five after;
    } cases[] = {
        {"first result of a stage", {0, 0, 0, 0, 0}, 12000, 1, {12000, 0, 0, 0, 0}},
        {"equal to the best goes below it", {12000, 0, 0, 0, 0}, 12000, 2, {12000, 12000, 0, 0, 0}},
        {"new best moves everything down", {500, 400, 300, 200, 100}, 600, 1, {600, 500, 400, 300, 200}},
        {"middle insertion drops place 5", {500, 400, 300, 200, 100}, 350, 3, {500, 400, 350, 300, 200}},
        {"equal to place 3 goes to place 4", {500, 400, 300, 200, 100}, 300, 4, {500, 400, 300, 300, 200}},
        {"above place 5 only replaces it", {500, 400, 300, 200, 100}, 150, 5, {500, 400, 300, 200, 150}},
        {"equal to place 5 changes nothing", {500, 400, 300, 200, 100}, 100, 0, {500, 400, 300, 200, 100}},
        {"lower than all five changes nothing", {500, 400, 300, 200, 100}, 99, 0, {500, 400, 300, 200, 100}},
        {"fills the first empty place", {500, 400, 0, 0, 0}, 50, 3, {500, 400, 50, 0, 0}},
        {"a score of 0 is no result", {500, 0, 0, 0, 0}, 0, 0, {500, 0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        storeScores(2, c.before);
        EXPECT_EQ(save.insertBestScore(2, c.score), c.place);
        EXPECT_EQ(save.bestScores(2), c.after);
    }
}

TEST_F(SaveDataTest, BestScoresOfOneStageLeaveTheOthersAlone) {
    storeScores(1, {900, 800, 700, 600, 500});
    save.insertBestScore(3, 1000);
    EXPECT_EQ(save.bestScores(1), (std::array<std::int32_t, 5>{900, 800, 700, 600, 500}));
    EXPECT_EQ(store.getInt("STAGE_SCORE_ID_03_01"), 1000);
    // The key is absent, not 0: going into an empty table, the new score must not cause the empty
    // places below it to be written.
    EXPECT_FALSE(store.hasKey("STAGE_SCORE_ID_03_02"));
}

TEST_F(SaveDataTest, ClearingAStageOpensTheNextAndNeverLowersTheProgress) {
    // The cleared index counts from 0 and the progress becomes the larger of its old value and
    // index + 1. Thus {2, 2, 3} moves on, while {6, 2, 6} keeps 6 because 2 + 1 is only 3.
    const struct {
        std::int32_t before;
        int clearedIndex;
        std::int32_t after;
    } cases[] = {
        {0, 0, 1}, {1, 1, 2}, {2, 2, 3}, {1, 0, 1}, {3, 0, 3}, {3, 1, 3}, {3, 2, 3}, {6, 2, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "progress " << c.before << ", cleared index " << c.clearedIndex);
        save.clearProgress().set(c.before);
        save.raiseClearProgress(c.clearedIndex);
        EXPECT_EQ(store.getInt("STAGE_CLEARPROGRESS"), c.after);
    }
}

TEST_F(SaveDataTest, DailyAdViewsComeBackOnANewLocalDateOnly) {
    FakeCalendar calendar;
    // The absent last login date reads as 0, which equals no calendar date, so the first call
    // counts as a new day.
    EXPECT_TRUE(save.refreshDailyAds(calendar)) << "a fresh store has never reset";
    EXPECT_EQ(store.getInt("ADS_ACTIVECOUNT"), 3);
    EXPECT_EQ(store.getInt("LASTLOGINDATE"), 20261223);

    // 3 − 2 leaves 1, which the second call on the same day must neither refill nor change.
    save.adViewsLeft().add(-2);
    EXPECT_FALSE(save.refreshDailyAds(calendar)) << "same day";
    EXPECT_EQ(store.getInt("ADS_ACTIVECOUNT"), 1);

    // One view is still left at this point, so a result of 4 would mean the new views were added
    // and not set.
    calendar.day = LocalCalendar::dateNumber(2026, 12, 24);
    EXPECT_TRUE(save.refreshDailyAds(calendar)) << "views left yesterday do not carry over";
    EXPECT_EQ(store.getInt("ADS_ACTIVECOUNT"), 3);
    EXPECT_EQ(store.getInt("LASTLOGINDATE"), 20261224);

    save.adViewsLeft().set(0);
    // Month and day fall back to 1 here, yet the packed number still differs from the stored
    // 20261224.
    calendar.day = LocalCalendar::dateNumber(2027, 1, 1);
    EXPECT_TRUE(save.refreshDailyAds(calendar)) << "over a year end";
    EXPECT_EQ(store.getInt("ADS_ACTIVECOUNT"), 3);
    EXPECT_EQ(store.getInt("LASTLOGINDATE"), 20270101);
}

TEST(SaveDataOfWorld, UsesTheStoreThePlatformProvided) {
    engine::World world;
    engine::MemoryKeyValueStore store;
    // The template argument names the interface, so the store is provided as a KeyValueStore and
    // not under its concrete type.
    world.provide<engine::KeyValueStore>(&store);
    SaveData::of(world).possessionPoints().add(500);
    EXPECT_EQ(store.getInt("POSSESSION_PT"), 500);
}

// The real date changes from run to run, so only the range of each part can be checked.
TEST(SystemCalendar, GivesTodayAsYearMonthDay) {
    const std::int32_t today = game::SystemCalendar().today();
    // For 20261223 this gives 2026, then 202612 % 100 = 12, then 23.
    const int year = today / 10000, month = today / 100 % 100, day = today % 100;
    // A year counted from 1900, as std::tm holds it, would fall below this bound.
    EXPECT_GE(year, 2024);
    EXPECT_GE(month, 1);
    EXPECT_LE(month, 12);
    EXPECT_GE(day, 1);
    EXPECT_LE(day, 31);
}
