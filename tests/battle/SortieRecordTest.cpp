/*
 * Checks that the battle's static counters and the current sortie record are one set of values,
 * whichever way they are written: by scenario name through the static registry, by assigning the
 * static, or through an accessor. The fixture registers the state and then resets it, and the
 * tests write on one side and read on the other. The accessors are checked for adding where an
 * assignment would be expected to overwrite, and for refusing what does not fit. The values are
 * global to the process, so a test relies on the reset before it and not on the order in which
 * tests run.
 */
#include <gtest/gtest.h>

#include <functional>

#include "battle/InGameUIManager.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "battle/SortieDriverRegistration.hpp"
#include "frontend/ItemSelect.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "services/ResultUIManager.hpp"
#include "state/SortieRecord.hpp"
#include "state/StateRegistration.hpp"

using game::InGameUIManager;
using game::ResultUIManager;

namespace {

struct SortieRecordTest : ::testing::Test {
    void SetUp() override {
        // Registration comes first so that the reset has the registered statics to work on. The
        // statics outlive a test: without the reset, a life gauge of 1 left by one test would fail
        // the next that expects 3. The log is emptied as well because several tests count its
        // lines exactly.
        game::registerState();
        game::registerSortieDriver();
        engine::StaticRegistry::instance().resetAll();
        engine::Log::clear();
    }
};

TEST_F(SortieRecordTest, ProgramStartValues) {
    const auto statics = engine::StaticRegistry::instance().dump();
    EXPECT_EQ(statics["StageSelectManager._PlayGameStageNumber"], 0);
    EXPECT_EQ(statics["ItemSelect._Sortie_01"], 0);
    EXPECT_EQ(statics["ItemSelect._Sortie_02"], 0);
    EXPECT_EQ(statics["InGameUIManager._PlayGameScore"], 0);
    EXPECT_EQ(statics["InGameUIManager._PlayTime"], 0.0);
    EXPECT_EQ(statics["InGameUIManager._FixedPlayTime"], 0.0);
    EXPECT_EQ(statics["InGameUIManager._LifeGage"], 3);
    EXPECT_EQ(statics["InGameUIManager._ActiveIngame_Flag"], true);
    EXPECT_EQ(statics["PlayerBasicSetting._PlayerDamageCount"], 0);
    EXPECT_EQ(statics["PlayerBasicSetting._IgnorePlayerShot"], true);
    // Comparing with a JSON array checks the length along with the contents: 310 entries, indices
    // 0 to 309, which leaves room for enemy number 301 to be used as an index directly.
    EXPECT_EQ(statics["ResultUIManager._InGame_DefeatCount"], nlohmann::json(std::vector<int>(310, 0)));
}

// Two values are moved off their start before the second registration. If registering took the
// present value as the one to reset to, the life gauge would come back as 1 instead of 3.
TEST_F(SortieRecordTest, RegisteringAgainKeepsTheProgramStartValues) {
    InGameUIManager::_LifeGage = 1;
    game::PlayerBasicSetting::_IgnorePlayerShot = false;
    game::registerState();
    engine::StaticRegistry::instance().resetAll();
    EXPECT_EQ(InGameUIManager::_LifeGage, 3);
    EXPECT_TRUE(game::PlayerBasicSetting::_IgnorePlayerShot);
}

// Writes by scenario name, then reads the same value through the component's static and through
// the record, so a name bound to the wrong member shows up on one side or the other.
TEST_F(SortieRecordTest, TheComponentsStaticsAndTheirScenarioNamesAreTheRecordsValues) {
    using game::SortieRecord;
    // Both readers return double so that integers, floats and flags fit one table; a flag reads as
    // 1.0 or 0.0.
    struct Case {
        const char* name;
        nlohmann::json value;
        std::function<double()> component;
        std::function<double()> record;
    };
    // The values all differ from the program start values, so a set without effect fails: the life
    // gauge goes from 3 to 1 and the flags from true to false. The fractions 12.5 and 99.5 are
    // exact in binary, which allows comparing with EXPECT_EQ.
    const Case cases[] = {
        {"StageSelectManager._PlayGameStageNumber", 2, [] { return game::StageSelectManager::_PlayGameStageNumber; },
         [] { return SortieRecord::current().stageIndex; }},
        {"ItemSelect._Sortie_01", 3, [] { return game::ItemSelect::_Sortie_01; },
         [] { return SortieRecord::current().equipmentItem; }},
        {"ItemSelect._Sortie_02", 5, [] { return game::ItemSelect::_Sortie_02; },
         [] { return SortieRecord::current().specialItem; }},
        {"InGameUIManager._PlayGameScore", 1234, [] { return InGameUIManager::_PlayGameScore; },
         [] { return SortieRecord::current().score; }},
        {"InGameUIManager._PlayTime", 12.5, [] { return InGameUIManager::_PlayTime; },
         [] { return SortieRecord::current().playTime; }},
        {"InGameUIManager._FixedPlayTime", 99.5, [] { return InGameUIManager::_FixedPlayTime; },
         [] { return SortieRecord::current().fixedPlayTime; }},
        {"InGameUIManager._LifeGage", 1, [] { return InGameUIManager::_LifeGage; },
         [] { return SortieRecord::current().lives; }},
        {"InGameUIManager._ActiveIngame_Flag", false, [] { return InGameUIManager::_ActiveIngame_Flag; },
         [] { return SortieRecord::current().pauseInBackground; }},
        {"PlayerBasicSetting._PlayerDamageCount", 4, [] { return game::PlayerBasicSetting::_PlayerDamageCount; },
         [] { return SortieRecord::current().damageCount; }},
        {"PlayerBasicSetting._IgnorePlayerShot", false, [] { return game::PlayerBasicSetting::_IgnorePlayerShot; },
         [] { return SortieRecord::current().normalShotsAllowed; }},
    };
    auto& statics = engine::StaticRegistry::instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        statics.set(c.name, c.value);
        // A JSON boolean does not convert to double and get would throw, so flags are read as bool
        // first and widened afterwards.
        const double expected = c.value.is_boolean() ? c.value.get<bool>() : c.value.get<double>();
        EXPECT_EQ(c.component(), expected);
        EXPECT_EQ(c.record(), expected);
    }
    // The defeat counts are an array and do not fit the table above. Equal addresses prove more
    // than equal values: the component's name refers to the record's own array, so there is no
    // copy to keep in step.
    ResultUIManager::DefeatCountEne005(2);
    EXPECT_EQ(SortieRecord::current().defeatCount(5), 2);
    EXPECT_EQ(&ResultUIManager::_InGame_DefeatCount, &SortieRecord::current().defeats);
    // The loop has left the values changed, so this shows the reset reaching the record too: stage
    // 2 goes back to 0, lives from 1 to 3, and enemy 5 from 2 defeats to 0.
    statics.resetAll();
    EXPECT_EQ(SortieRecord::current().stageIndex, 0);
    EXPECT_EQ(SortieRecord::current().lives, 3);
    EXPECT_TRUE(SortieRecord::current().normalShotsAllowed);
    EXPECT_EQ(SortieRecord::current().defeatCount(5), 0);
}

// One accessor with its writing and reading overloads. The amount is an int for all of them; the
// time accessors cast it to float in their lambda.
struct Adding {
    const char* name;
    std::function<void(int)> assign;
    std::function<double()> read;
};

TEST_F(SortieRecordTest, AccessorsAddTheAssignedValue) {
    const Adding cases[] = {
        {"PlayScoreCount", [](int v) { InGameUIManager::PlayScoreCount(v); }, [] { return InGameUIManager::PlayScoreCount(); }},
        {"PlayTimeCount", [](int v) { InGameUIManager::PlayTimeCount(static_cast<float>(v)); },
         [] { return InGameUIManager::PlayTimeCount(); }},
        {"FixedPlayTime", [](int v) { InGameUIManager::FixedPlayTime(static_cast<float>(v)); },
         [] { return InGameUIManager::FixedPlayTime(); }},
        {"LifeGage", [](int v) { InGameUIManager::LifeGage(v); }, [] { return InGameUIManager::LifeGage(); }},
        {"PlayGameStageNumber", [](int v) { game::StageSelectManager::PlayGameStageNumber(v); },
         [] { return game::StageSelectManager::PlayGameStageNumber(); }},
    };
    for (const auto& c : cases) {
        // The start is read and not assumed to be 0, since the life gauge begins at 3. It must end
        // at 3 + 5 + 2 = 10, where an accessor that overwrites would leave 2.
        const double before = c.read();
        c.assign(5);
        c.assign(2);
        EXPECT_DOUBLE_EQ(c.read(), before + 7) << c.name;
    }
}

// A stage number from content or a scenario may sit at the end of the range; adding past it is
// refused and logged, and a value that does not fit the number is refused when it is set.
TEST_F(SortieRecordTest, StageNumberOutOfRangeIsRefused) {
    struct Case {
        std::int32_t start;
        std::int32_t add;
    };
    // The second row misses by one: 2147483600 + 48 is 2147483648. The lowest number is written as
    // a subtraction because 2147483648 does not fit a 32-bit int before the minus is applied.
    const Case cases[] = {{2147483647, 99}, {2147483600, 48}, {-2147483647 - 1, -1}};
    for (const auto& c : cases) {
        engine::Log::clear();
        game::StageSelectManager::_PlayGameStageNumber = c.start;
        game::StageSelectManager::PlayGameStageNumber(c.add);
        EXPECT_EQ(game::StageSelectManager::_PlayGameStageNumber, c.start);
        // Asserted, not expected, because the next line reads the first entry and must not run on
        // an empty log.
        ASSERT_EQ(engine::Log::lines().size(), 1u) << c.start;
        EXPECT_NE(engine::Log::lines()[0].find("out of range"), std::string::npos) << engine::Log::lines()[0];
    }
    // The limit itself is still allowed: 47 is one less than the amount refused above and lands
    // exactly on 2147483647.
    game::StageSelectManager::_PlayGameStageNumber = 2147483600;
    game::StageSelectManager::PlayGameStageNumber(47);
    EXPECT_EQ(game::StageSelectManager::_PlayGameStageNumber, 2147483647);
    for (const char* value : {"2147483648", "-2147483649", "1e300", "2.5"})
        EXPECT_THROW(engine::StaticRegistry::instance().set("StageSelectManager._PlayGameStageNumber", nlohmann::json::parse(value)),
                     std::invalid_argument)
            << value;
    // The four refused sets have thrown without changing the value.
    EXPECT_EQ(game::StageSelectManager::_PlayGameStageNumber, 2147483647);
}

// The adding and the reading accessor share one name; the types of these two pointers pick the
// overload.
struct DefeatAccessor {
    int enemyNumber;
    void (*add)(std::int32_t);
    std::int32_t (*read)();
};

TEST_F(SortieRecordTest, EachDefeatAccessorAddsToItsEnemysEntry) {
    const DefeatAccessor cases[] = {
        {1, ResultUIManager::DefeatCountEne001, ResultUIManager::DefeatCountEne001},
        {2, ResultUIManager::DefeatCountEne002, ResultUIManager::DefeatCountEne002},
        {3, ResultUIManager::DefeatCountEne003, ResultUIManager::DefeatCountEne003},
        {4, ResultUIManager::DefeatCountEne004, ResultUIManager::DefeatCountEne004},
        {5, ResultUIManager::DefeatCountEne005, ResultUIManager::DefeatCountEne005},
        {6, ResultUIManager::DefeatCountEne006, ResultUIManager::DefeatCountEne006},
        {7, ResultUIManager::DefeatCountEne007, ResultUIManager::DefeatCountEne007},
        {8, ResultUIManager::DefeatCountEne008, ResultUIManager::DefeatCountEne008},
        {9, ResultUIManager::DefeatCountEne009, ResultUIManager::DefeatCountEne009},
        {10, ResultUIManager::DefeatCountEne010, ResultUIManager::DefeatCountEne010},
        {11, ResultUIManager::DefeatCountEne011, ResultUIManager::DefeatCountEne011},
        {12, ResultUIManager::DefeatCountEne012, ResultUIManager::DefeatCountEne012},
        {101, ResultUIManager::DefeatCountEne101, ResultUIManager::DefeatCountEne101},
        {102, ResultUIManager::DefeatCountEne102, ResultUIManager::DefeatCountEne102},
        {103, ResultUIManager::DefeatCountEne103, ResultUIManager::DefeatCountEne103},
        {104, ResultUIManager::DefeatCountEne104, ResultUIManager::DefeatCountEne104},
        {105, ResultUIManager::DefeatCountEne105, ResultUIManager::DefeatCountEne105},
        {201, ResultUIManager::DefeatCountEne201, ResultUIManager::DefeatCountEne201},
        {301, ResultUIManager::DefeatCountEne301, ResultUIManager::DefeatCountEne301},
    };
    for (const auto& c : cases) {
        // Zeroing before each row keeps the counts of earlier rows out of the scan below, which
        // expects 0 everywhere but at the row's own number.
        ResultUIManager::InitializeDefeatCount(0);
        c.add(3);
        c.add(4);
        EXPECT_EQ(c.read(), 7) << c.enemyNumber;
        for (int i = 0; i < 310; ++i) {
            if (i == c.enemyNumber) continue;
            ASSERT_EQ(ResultUIManager::DefeatCount(i), 0) << c.enemyNumber << " touched " << i;
        }
    }
}

TEST_F(SortieRecordTest, InitializeDefeatCountWritesEveryEntry) {
    // Entry 12 starts at 5 so that a fill which added would be caught: it would read 7 instead of
    // 2.
    ResultUIManager::DefeatCountEne012(5);
    ResultUIManager::InitializeDefeatCount(2);
    for (int i = 0; i < 310; ++i) ASSERT_EQ(ResultUIManager::DefeatCount(i), 2) << i;
}

TEST_F(SortieRecordTest, EnemyNumbersOutsideTheArrayAreLoggedAndIgnored) {
    // The first two numbers lie directly outside the valid range of 0 to 309.
    for (int bad : {-1, 310, 999}) {
        engine::Log::clear();
        ResultUIManager::AddDefeatCount(bad, 1);
        EXPECT_EQ(ResultUIManager::DefeatCount(bad), 0);
        // The add and the read have both run by now, and together they leave one line.
        EXPECT_EQ(engine::Log::lines().size(), 1u) << bad;
    }
    EXPECT_EQ(engine::StaticRegistry::instance().dump()["ResultUIManager._InGame_DefeatCount"],
              nlohmann::json(std::vector<int>(310, 0)));
}

TEST_F(SortieRecordTest, ScenariosSetTheDefeatArrayOnlyWhole) {
    auto& statics = engine::StaticRegistry::instance();
    // The array has the full length of 310, and entry 301 is read back through the accessor of
    // that enemy number.
    std::vector<int> counts(310, 0);
    counts[301] = 2;
    statics.set("ResultUIManager._InGame_DefeatCount", counts);
    EXPECT_EQ(ResultUIManager::DefeatCountEne301(), 2);
    EXPECT_THROW(statics.set("ResultUIManager._InGame_DefeatCount", std::vector<int>(12, 1)), std::invalid_argument);
    EXPECT_THROW(statics.set("ResultUIManager._InGame_DefeatCount", "many"), std::invalid_argument);
    // A refused array must not be partly written: after the short one and the text, the count set
    // before is still 2.
    EXPECT_EQ(ResultUIManager::DefeatCountEne301(), 2);
}

}  // namespace
