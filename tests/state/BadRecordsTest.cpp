/*
 * Loads record files built as JSON in memory and checks that good ones load, that left-out fields
 * get their defaults and that bad ones are refused with a precise error. Three functions supply
 * valid bases for the stage list, the score and the kind catalogue. A bad case takes a new copy of
 * a base, spoils one thing in it and passes it to load(), which goes through the registered
 * "record" asset type. The ContentError that comes back must name the file, the record type and
 * the path of the field, so that whoever edits the content can find the mistake.
 */
#include <gtest/gtest.h>

#include <functional>

#include "RecordContext.hpp"
#include "platform/engine/AssetTypes.hpp"
#include "platform/engine/ContentError.hpp"
#include "state/StageReference.hpp"
#include "state/StateRegistration.hpp"

using nlohmann::json;

namespace {

// Returns a new value on each call, so a test may change its copy freely. The ranks 3000, 2000 and
// 1000 are in falling order and the two enemies have different numbers, as the loader demands; the
// bad cases rely on the positions of both enemies.
json goodStageList() {
    return json::parse(R"({
        "type": "StageReference",
        "stages": [{
            "stageSprite": "sprite:stage/Stage01", "stageID": 1, "stageName": "テスト星",
            "stageDifficulty": "★", "stageDescription": "テスト",
            "stageEnemies": [
                {"enemyID": 1, "enemyName": "ゆでたま", "enemyType": "Normal", "resultSprite": "sprite:result/Ene001"},
                {"enemyID": 101, "enemyName": "メダマヤ", "enemyType": "Boss", "resultSprite": "sprite:result/Ene101"}
            ],
            "totalEnemyCount": 10, "perfectBonus": 1000, "noDamageBonus": 1000,
            "timeBonusEnableTime": 120.0, "timeBonusAddScore": 1000.0,
            "rank_S": 3000, "rank_A": 2000, "rank_B": 1000, "addDefeatScoreToPiyotama": 10
        }]
    })");
}

// The score holds no points of its own and refers to the kind catalogue for them, which is why a
// field such as _EnemyId005 is refused below.
json goodScore() { return {{"type", "Score"}, {"kinds", "record:Kinds"}}; }

// The three entries cover different shapes: a kind with a list, operations and a template, a boss
// with a theme and hit points, and a spawn list with neither tag nor number. The bad cases address
// the first two by index, so their order must stay.
json goodKinds() {
    return json::parse(R"({
        "type": "KindCatalogue",
        "kinds": [
            {"tag": "Ene001_Yudetama", "number": 1, "points": 100, "shot": "defeats", "list": "_Ene001_Yudetama",
             "operations": "Ene001Yudetama", "templates": ["template:enemies/Ene001_Yudetama"]},
            {"tag": "Ene101_Medamaya", "number": 101, "points": 5000, "shot": "stops", "theme": "cue:BGM_In_ThemeMedama",
             "themeStage": 0, "hitPoints": 40},
            {"list": "_Gimmick_Stage03", "operations": "Stage03Gimmick", "operationCount": 9, "created": [4]}
        ]
    })");
}

// Takes the same way in as any asset of type "record": the type is looked up in the shared
// registry, and the record's own "type" field then decides how the file is read. Bad content
// leaves this function as a ContentError.
engine::AssetRef load(const json& file, RecordContext& ctx) {
    return engine::AssetTypes::instance().find("record")->load(file, ctx);
}

class BadRecords : public ::testing::Test {
protected:
    // Runs once for the suite, before its first test, because load() depends on what is registered
    // here.
    static void SetUpTestSuite() { game::registerState(); }
};

}  // namespace

// Guards the table of bad files: if a base failed by itself, a case built on it could fail for a
// reason other than the one it names.
TEST_F(BadRecords, TheGoodBasesLoad) {
    RecordContext ctx;
    EXPECT_TRUE(load(goodStageList(), ctx));
    EXPECT_TRUE(load(goodScore(), ctx));
    EXPECT_TRUE(load(goodKinds(), ctx));
}

TEST_F(BadRecords, AStageWithoutItsOptionalFieldsTakesTheirDefaults) {
    RecordContext ctx;
    const auto stages = load(json::parse(R"({"type": "StageReference", "stages": [{}]})"), ctx).as<game::StageReference>();
    ASSERT_NE(stages, nullptr);
    ASSERT_EQ(stages->Stages().size(), 1u);
    const game::Stage& s = stages->Stages()[0];
    EXPECT_EQ(s.StageSprite(), engine::SpriteRef{});
    // The file gives the ID as a number but the stage hands it out as text of three digits, so a
    // missing ID reads as "000" and not as an empty string.
    EXPECT_EQ(s.StageID(), "000");
    EXPECT_EQ(s.StageName(), "");
    EXPECT_EQ(s.StageDifficulty(), "");
    EXPECT_EQ(s.StageDescription(), "");
    EXPECT_TRUE(s.StageEnemies().empty());
    EXPECT_EQ(s.TotalEnemyCount(), 0);
    EXPECT_EQ(s.PerfectBonus(), 0);
    EXPECT_EQ(s.NoDamageBonus(), 0);
    EXPECT_EQ(s.TimeBonusEnableTime(), 0);
    EXPECT_EQ(s.TimeBonusAddScore(), 0);
    EXPECT_EQ(s.Rank_S(), 0);
    EXPECT_EQ(s.Rank_A(), 0);
    EXPECT_EQ(s.Rank_B(), 0);
    // The one numeric default here that is not 0: a stage that says nothing about it still adds
    // 10.
    EXPECT_EQ(s.AddDefeatScoreToPiyotama(), 10);
}

TEST_F(BadRecords, AStageLeavingOutOneFieldKeepsTheOthers) {
    // Leaving out rank_S or rank_A alone would put the given ranks out of order, an error of its own.
    const char* optional[] = {"stageSprite", "stageID", "stageName", "stageDifficulty", "stageDescription",
                              "stageEnemies", "totalEnemyCount", "perfectBonus", "noDamageBonus",
                              "timeBonusEnableTime", "timeBonusAddScore", "rank_B", "addDefeatScoreToPiyotama"};
    // Each round removes a single field from a new copy. Leaving out rank_B is fine, since its
    // default of 0 stays below rank_A.
    for (const char* field : optional) {
        SCOPED_TRACE(field);
        RecordContext ctx;
        json file = goodStageList();
        file["stages"][0].erase(field);
        const auto stages = load(file, ctx).as<game::StageReference>();
        ASSERT_NE(stages, nullptr);
        // The name and the enemy count stand for the fields that are kept. Each is expected at its
        // default only in the round that removes it, for example a count of 0 without
        // totalEnemyCount and 10 otherwise.
        EXPECT_EQ(stages->Stages()[0].StageName(), std::string(field) == "stageName" ? "" : "テスト星");
        EXPECT_EQ(stages->Stages()[0].TotalEnemyCount(), std::string(field) == "totalEnemyCount" ? 0 : 10);
    }
}

TEST_F(BadRecords, FailNamingTheFileTheRecordAndTheField) {
    // Returns a reference into the file it is given, so an assignment through it changes the copy
    // that the case then returns.
    auto stage = [](json& f) -> json& { return f["stages"][0]; };
    // Each case has a function that builds its file, and the error expected from it. The object is
    // empty where the failure comes before a known record type has been read. The field is a path
    // with indexes from 0, and the problem is a part of the message. Some errors land away from
    // the edit: giving kinds[0] a theme at stage 0 is reported at kinds[1], the later of the two.
    // The case of templates without operations drops the list too, since a list alone would break
    // the rule that wants both.
    const struct {
        const char* what;
        std::function<json()> file;
        const char* object;
        const char* field;
        const char* problem;
    } cases[] = {
        {"no type", [] { auto f = goodScore(); f.erase("type"); return f; }, "", "type", "missing the record type"},
        {"unknown type", [] { auto f = goodScore(); f["type"] = "Stage"; return f; }, "", "type", "unknown record type \"Stage\""},
        {"not an object", [] { return json::array(); }, "", "type", "a record file is an object"},
        {"no stage list", [] { auto f = goodStageList(); f.erase("stages"); return f; }, "StageReference", "stages", "missing field"},
        {"stage list not a list", [] { auto f = goodStageList(); f["stages"] = 3; return f; }, "StageReference", "stages", "expected an array"},
        {"stage not an object", [] { auto f = goodStageList(); f["stages"][0] = "stage"; return f; }, "StageReference", "stages[0]", "expected an object"},
        {"count of the wrong type", [stage] { auto f = goodStageList(); stage(f)["totalEnemyCount"] = "10"; return f; }, "StageReference", "stages[0].totalEnemyCount", "expected an integer"},
        {"fractional count", [stage] { auto f = goodStageList(); stage(f)["perfectBonus"] = 1.5; return f; }, "StageReference", "stages[0].perfectBonus", "expected an integer"},
        {"name of the wrong type", [stage] { auto f = goodStageList(); stage(f)["stageName"] = 5; return f; }, "StageReference", "stages[0].stageName", "expected a string"},
        {"rank_A above rank_S", [stage] { auto f = goodStageList(); stage(f)["rank_A"] = 3001; return f; }, "StageReference", "stages[0].rank_A", "rank_A (3001) is above rank_S (3000)"},
        {"rank_B above rank_A", [stage] { auto f = goodStageList(); stage(f)["rank_B"] = 2001; return f; }, "StageReference", "stages[0].rank_B", "rank_B (2001) is above rank_A (2000)"},
        {"negative time limit", [stage] { auto f = goodStageList(); stage(f)["timeBonusEnableTime"] = -1; return f; }, "StageReference", "stages[0].timeBonusEnableTime", "must not be negative"},
        {"misspelt field", [stage] { auto f = goodStageList(); stage(f)["rank_s"] = 1; return f; }, "StageReference", "stages[0].rank_s", "unknown field"},
        {"unknown enemy number", [stage] { auto f = goodStageList(); stage(f)["stageEnemies"][1]["enemyID"] = 13; return f; }, "StageReference", "stages[0].stageEnemies[1].enemyID", "no enemy kind has the number 13"},
        {"unknown enemy type", [stage] { auto f = goodStageList(); stage(f)["stageEnemies"][0]["enemyType"] = "Giant"; return f; }, "StageReference", "stages[0].stageEnemies[0].enemyType", "unknown value \"Giant\""},
        {"enemy listed twice", [stage] { auto f = goodStageList(); stage(f)["stageEnemies"][1]["enemyID"] = 1; return f; }, "StageReference", "stages[0].stageEnemies", "enemy 001 is listed twice"},
        {"sprite without prefix", [stage] { auto f = goodStageList(); stage(f)["stageSprite"] = "stage/Stage01"; return f; }, "StageReference", "stages[0].stageSprite", "expected \"sprite:"},
        {"score without kinds", [] { auto f = goodScore(); f.erase("kinds"); return f; }, "Score", "kinds", "missing field"},
        {"score field of its own", [] { auto f = goodScore(); f["_EnemyId005"] = 100; return f; }, "Score", "_EnemyId005", "unknown field"},
        {"negative points", [] { auto f = goodKinds(); f["kinds"][0]["points"] = -100; return f; }, "KindCatalogue", "kinds[0].points", "must not be negative"},
        {"number twice", [] { auto f = goodKinds(); f["kinds"][1]["number"] = 1; return f; }, "KindCatalogue", "kinds[1].number", "another kind has the number 1"},
        {"tag twice", [] { auto f = goodKinds(); f["kinds"][1]["tag"] = "Ene001_Yudetama"; return f; }, "KindCatalogue", "kinds[1].tag", "another kind has the tag"},
        {"number beyond three digits", [] { auto f = goodKinds(); f["kinds"][1]["number"] = 1000; return f; }, "KindCatalogue", "kinds[1].number", "1 … 309"},
        {"unknown shot effect", [] { auto f = goodKinds(); f["kinds"][0]["shot"] = "bounces"; return f; }, "KindCatalogue", "kinds[0].shot", "unknown value \"bounces\""},
        {"template that does not exist", [] { auto f = goodKinds(); f["kinds"][0]["templates"][0] = "template:enemies/Nope"; return f; }, "KindCatalogue", "kinds[0].templates[0]", "no template \"enemies/Nope\""},
        {"fewer operations than templates", [] { auto f = goodKinds(); f["kinds"][0]["operationCount"] = 0; return f; }, "KindCatalogue", "kinds[0].operationCount", "at least 1"},
        {"templates without operations", [] { auto f = goodKinds(); f["kinds"][0].erase("operations"); f["kinds"][0].erase("list"); return f; }, "KindCatalogue", "kinds[0].templates", "name them with"},
        {"operations without a list", [] { auto f = goodKinds(); f["kinds"][0].erase("list"); return f; }, "KindCatalogue", "kinds[0].list", "both a field name and operations"},
        {"kind of nothing", [] { auto f = goodKinds(); f["kinds"][1] = json::object(); return f; }, "KindCatalogue", "kinds[1].tag", "a tag, a number or a spawn list"},
        {"two themes for one stage", [] { auto f = goodKinds(); f["kinds"][0]["theme"] = "cue:BGM_In_ThemeTKG"; f["kinds"][0]["themeStage"] = 0; return f; }, "KindCatalogue", "kinds[1].themeStage", "another kind's theme plays at stage 0"},
        {"stage without a theme", [] { auto f = goodKinds(); f["kinds"][0]["themeStage"] = 1; return f; }, "KindCatalogue", "kinds[0].themeStage", "only when there is a \"theme\""},
        {"misspelt kind field", [] { auto f = goodKinds(); f["kinds"][1]["point"] = 3; return f; }, "KindCatalogue", "kinds[1].point", "unknown field"},
        {"boss without hit points", [] { auto f = goodKinds(); f["kinds"][1]["hitPoints"] = 0; return f; }, "KindCatalogue", "kinds[1].hitPoints", "at least 1 hit point"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The path given here is the one the error must carry as its file. A new context for each
        // case keeps them independent.
        RecordContext ctx("records/Bad.json");
        try {
            load(c.file(), ctx);
            // Reached only when a bad file loads without an exception. The failure is recorded and
            // the loop goes on, so one run reports every case that goes wrong.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file(), "records/Bad.json");
            EXPECT_EQ(e.object(), c.object);
            EXPECT_EQ(e.field(), c.field);
            // Only a part is compared, as the message may hold more than the problem itself; on a
            // mismatch the whole message is printed.
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

TEST_F(BadRecords, PicturesMustBeOnesTheContentHas) {
    RecordContext ctx("records/Bad.json");
    // Limits the sprites that count as existing. The stage picture and the first enemy's picture
    // are in the set and only result/Ene101 is left out, so the error has to point at the second
    // enemy. In the other tests the set is left as the context makes it, and the same base loads.
    ctx.sprites = std::set<std::string>{"stage/Stage01", "result/Ene001"};
    try {
        load(goodStageList(), ctx);
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(e.field(), "stages[0].stageEnemies[1].resultSprite");
        EXPECT_NE(std::string(e.what()).find("no sprite \"result/Ene101\""), std::string::npos) << e.what();
    }
}
