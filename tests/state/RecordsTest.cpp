/*
 * Loads the stage and score records from the game's own content folder and checks what has to hold
 * between their numbers: order, growth from stage to stage, and agreement with the raw JSON. A
 * reference string goes through the engine's field codec, which gets a RecordContext to work with,
 * and comes back as a shared pointer whose accessors the tests read. State registration has to run
 * before a record is read, so the fixture does it for its suite and the free tests that load
 * content call it themselves. The last test loads through a live world to check that consumers
 * share one instance.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <string>

#include "RecordContext.hpp"
#include "platform/engine/AssetTypes.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/World.hpp"
#include "state/Score.hpp"
#include "state/StageReference.hpp"
#include "state/StateRegistration.hpp"

using game::EnemyType;
using game::Score;
using game::Stage;
using game::StageReference;

namespace {

class ContentRecords : public ::testing::Test {
protected:
    // Runs once, before the first test of the fixture. The lookups depend on it:
    // RecordContext::asset returns an empty reference for a kind that is not registered.
    static void SetUpTestSuite() { game::registerState(); }

    // Loaded the way components get them: a "record:…" field value.
    template <class T>
    std::shared_ptr<const T> bind(const std::string& reference) {
        // Starts null, so a read that left it untouched is caught by the callers' ASSERT_NE before
        // they dereference it.
        std::shared_ptr<const T> record;
        engine::FieldCodec<std::shared_ptr<const T>>::read(nlohmann::json(reference), record, ctx);
        return record;
    }

    // Poses as a scene file, since references like these sit in component fields. The content
    // folder stays at its default, so the records are the game's own.
    RecordContext ctx{"scenes/Test.json"};
};

}  // namespace

// RecordContext::asset builds its path from this folder, so "record:Score" is read from
// records/Score.json under the content folder. Both C++ types share the one kind, so the kind
// alone does not tell which type a record holds.
TEST_F(ContentRecords, RecordsAreAnAssetKindInTheRecordsFolder) {
    const engine::AssetTypes::Kind* kind = engine::AssetTypes::instance().find("record");
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->folder, "records");
    EXPECT_STREQ(engine::AssetKind<StageReference>::kind, "record");
    EXPECT_STREQ(engine::AssetKind<Score>::kind, "record");
}

TEST_F(ContentRecords, StageListHasSixStagesInOrderWithTheirTexts) {
    const auto stages = bind<StageReference>("record:StageReference");
    ASSERT_NE(stages, nullptr);
    // Fatal, unlike the checks below, because the loop indexes six elements and a shorter list
    // would be read past its end.
    ASSERT_EQ(stages->Stages().size(), 6u);
    const char* ids[] = {"001", "002", "003", "004", "005", "006"};
    for (std::size_t i = 0; i < 6; ++i) {
        const Stage& s = stages->Stages()[i];
        SCOPED_TRACE(s.StageName());
        EXPECT_EQ(s.StageID(), ids[i]);
        EXPECT_FALSE(s.StageName().empty());
        EXPECT_FALSE(s.StageDifficulty().empty());
        EXPECT_FALSE(s.StageDescription().empty());
        // Only the presence of a name is checked. The context has no sprite set, so a name without
        // a picture would pass here.
        EXPECT_FALSE(s.StageSprite().name.empty());
    }
}

// Within a stage the S, A and B limits may be equal but must not rise towards B. From one stage to
// the next the S and B limits must grow strictly; the A limit is compared only inside its own
// stage.
TEST_F(ContentRecords, StagesKeepTheirRankOrderAndScoreMoreFurtherOn) {
    const auto stages = bind<StageReference>("record:StageReference");
    ASSERT_NE(stages, nullptr);
    // Null during the first turn, as the first stage has no predecessor to be compared with.
    const Stage* previous = nullptr;
    for (const Stage& s : stages->Stages()) {
        SCOPED_TRACE(s.StageID());
        EXPECT_GE(s.Rank_S(), s.Rank_A());
        EXPECT_GE(s.Rank_A(), s.Rank_B());
        EXPECT_GT(s.Rank_B(), 0);
        EXPECT_GT(s.TimeBonusEnableTime(), 0);
        EXPECT_GT(s.TimeBonusAddScore(), 0);
        if (previous) {
            EXPECT_GT(s.Rank_S(), previous->Rank_S());
            EXPECT_GT(s.Rank_B(), previous->Rank_B());
            EXPECT_GT(s.PerfectBonus(), previous->PerfectBonus());
            EXPECT_GT(s.NoDamageBonus(), previous->NoDamageBonus());
            EXPECT_GT(s.TotalEnemyCount(), previous->TotalEnemyCount());
            EXPECT_GT(s.AddDefeatScoreToPiyotama(), previous->AddDefeatScoreToPiyotama());
        }
        // s refers to the list's own element, so the pointer still holds in the next turn.
        previous = &s;
    }
}

// Pins exact totals for the first three stages. The scripts themselves are not read here, so a
// change to what they spawn needs the record and this table changed with it.
TEST_F(ContentRecords, PlayableStagesHaveTheEnemyCountsTheirScriptsSpawn) {
    const auto stages = bind<StageReference>("record:StageReference");
    ASSERT_NE(stages, nullptr);
    const std::int32_t totals[] = {60, 80, 100};
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(stages->Stages()[i].TotalEnemyCount(), totals[i]) << i;
}

TEST_F(ContentRecords, EveryStageListsOneBossAndTheDjAmongItsEnemies) {
    const auto stages = bind<StageReference>("record:StageReference");
    ASSERT_NE(stages, nullptr);
    // Indexed like the stage list. The three bosses come round again, so the fourth stage has 101
    // like the first.
    const std::string bossOfStage[] = {"101", "103", "102", "101", "103", "102"};
    for (std::size_t i = 0; i < stages->Stages().size(); ++i) {
        const Stage& s = stages->Stages()[i];
        SCOPED_TRACE(s.StageID());
        // Collects every id of type Boss, so that both a missing and a second boss fail the
        // comparison after the loop, with the ids in the message.
        std::vector<std::string> bosses;
        bool dj = false;
        for (const auto& e : s.StageEnemies()) {
            if (e.Enemy_Type() == EnemyType::Boss) bosses.push_back(e.EnemyID());
            // Stays true once found. Id and type must match in the same entry: 301 listed as a
            // plain Boss would leave this false and turn up in bosses as well.
            dj = dj || (e.EnemyID() == "301" && e.Enemy_Type() == EnemyType::RareBoss);
            EXPECT_FALSE(e.EnemyName().empty());
            // For enemy 101 the sprite name must contain "/Ene101_". The closing underscore keeps
            // a longer number that starts with the same digits from matching.
            EXPECT_NE(e.ResultSprite().name.find("/Ene" + e.EnemyID() + "_"), std::string::npos) << e.ResultSprite().name;
        }
        EXPECT_EQ(bosses, std::vector<std::string>{bossOfStage[i]});
        EXPECT_TRUE(dj);
        // More than the kinds listed, so a perfect sortie means defeating many of each.
        EXPECT_GT(s.TotalEnemyCount(), static_cast<std::int32_t>(s.StageEnemies().size()));
    }
}

TEST_F(ContentRecords, EveryEnemyKindIsWorthPointsAndStrongerKindsMore) {
    const auto score = bind<Score>("record:Score");
    ASSERT_NE(score, nullptr);
    // 104 and 105 have accessors too, but are not required here to be worth points.
    for (int n : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 101, 102, 103, 201, 301}) EXPECT_GT(score->points(n), 0) << n;
    // Each colour variant is worth more than the one before it.
    for (int n = 1; n <= 8; ++n) EXPECT_GT(score->points(n + 4), score->points(n)) << n;
    // The bosses in the order of their stages.
    EXPECT_GT(score->EnemyId103(), score->EnemyId101());
    // With the line before, this gives 101 < 103 < 102, which follows bossOfStage in the test
    // above and not the numbers.
    EXPECT_GT(score->EnemyId102(), score->EnemyId103());
    // A boss is worth more than any ordinary enemy.
    for (int n = 1; n <= 12; ++n) EXPECT_GT(score->EnemyId101(), score->points(n)) << n;
    // An unknown number yields 0 instead of an error; 13 is the first one past the ordinary
    // enemies.
    EXPECT_EQ(score->points(13), 0) << "no such kind";
}

// Reads Kinds.json directly and compares it with the loaded Score, so an accessor that returns
// another kind's points is caught whenever the two values differ.
TEST_F(ContentRecords, NamedScoreAccessorsReadThePointsOfTheirKind) {
    std::ifstream in(POKOTAMA_SOURCE_DIR "/content/records/Kinds.json");
    const auto kinds = nlohmann::json::parse(in);
    std::map<std::string, std::int32_t> file;
    // Kinds without a number are left out, as they have no accessor and would upset the size check
    // at the end.
    for (const auto& kind : kinds["kinds"])
        if (kind.contains("number")) {
            // Pads the number to three digits to form the accessor's field name: 7 gives
            // _EnemyId007, 12 gives _EnemyId012 and 301 stays _EnemyId301.
            const int n = kind["number"].get<int>();
            file[std::string("_EnemyId") + (n < 10 ? "00" : n < 100 ? "0" : "") + std::to_string(n)] =
                kind["points"].get<std::int32_t>();
        }
    const auto score = bind<Score>("record:Score");
    ASSERT_NE(score, nullptr);
    // The accessors are called while this table is built, so the null check has to come first.
    const struct {
        std::int32_t value;
        const char* field;
    } cases[] = {
        {score->EnemyId001(), "_EnemyId001"}, {score->EnemyId002(), "_EnemyId002"}, {score->EnemyId003(), "_EnemyId003"},
        {score->EnemyId004(), "_EnemyId004"}, {score->EnemyId005(), "_EnemyId005"}, {score->EnemyId006(), "_EnemyId006"},
        {score->EnemyId007(), "_EnemyId007"}, {score->EnemyId008(), "_EnemyId008"}, {score->EnemyId009(), "_EnemyId009"},
        {score->EnemyId010(), "_EnemyId010"}, {score->EnemyId011(), "_EnemyId011"}, {score->EnemyId012(), "_EnemyId012"},
        {score->EnemyId101(), "_EnemyId101"}, {score->EnemyId102(), "_EnemyId102"}, {score->EnemyId103(), "_EnemyId103"},
        {score->EnemyId104(), "_EnemyId104"}, {score->EnemyId105(), "_EnemyId105"}, {score->EnemyId201(), "_EnemyId201"},
        {score->EnemyId301(), "_EnemyId301"},
    };
    // at() throws for a name the file lacks, which fails the test. operator[] would insert a zero
    // instead and so change the size compared next.
    for (const auto& c : cases) EXPECT_EQ(c.value, file.at(c.field)) << c.field;
    // The names in the table differ and each was found above, so equal sizes mean the file has no
    // numbered kind left without an accessor.
    EXPECT_EQ(file.size(), std::size(cases)) << "a numbered kind for every accessor, and no more";
}

// Probes each limit and the value one point below it, which shows that the limits are inclusive
// and that anything under B is a C.
TEST_F(ContentRecords, ARankLimitIsTheLowestScoreOfItsRank) {
    const auto stages = bind<StageReference>("record:StageReference");
    ASSERT_NE(stages, nullptr);
    // The first stage's limits have to be distinct for this: if S and A were equal, one point
    // below S would already be under A.
    const Stage& s = stages->Stages()[0];
    EXPECT_EQ(s.rankOf(s.Rank_S()), 'S');
    EXPECT_EQ(s.rankOf(s.Rank_S() - 1), 'A');
    EXPECT_EQ(s.rankOf(s.Rank_A()), 'A');
    EXPECT_EQ(s.rankOf(s.Rank_A() - 1), 'B');
    EXPECT_EQ(s.rankOf(s.Rank_B()), 'B');
    EXPECT_EQ(s.rankOf(s.Rank_B() - 1), 'C');
}

TEST_F(ContentRecords, AReferenceNeedsTheRecordPrefixAndAnExistingRecord) {
    std::shared_ptr<const StageReference> record;
    // The record exists, but without the "record:" prefix the name must not be taken as a
    // reference.
    EXPECT_THROW(engine::FieldCodec<std::shared_ptr<const StageReference>>::read(nlohmann::json("StageReference"), record, ctx),
                 engine::ContentError);
    // Here the prefix is right but no such file exists. RecordContext::asset answers that with an
    // empty reference and does not throw, so the error has to come from the codec.
    EXPECT_THROW(engine::FieldCodec<std::shared_ptr<const StageReference>>::read(nlohmann::json("record:NoSuchRecord"), record, ctx),
                 engine::ContentError);
}

TEST(Enemy, EnemyIdReadsThreeDigitsThatParseBackToTheNumber) {
    game::registerState();  // the number is checked against the kinds record
    RecordContext ctx;
    game::Enemy enemy;
    // The JSON gives the id as the number 7, while the accessor returns padded text. A null sprite
    // is accepted and leaves the sprite's name empty.
    engine::FieldCodec<game::Enemy>::read(
        nlohmann::json::parse(R"({"enemyID": 7, "enemyName": "にたまご・ブルー", "enemyType": "DiffColor1", "resultSprite": null})"),
        enemy, ctx);
    EXPECT_EQ(enemy.EnemyID(), "007");
    // std::stoi reads base 10 by default, so the leading zeros do not turn the id into an octal
    // number.
    EXPECT_EQ(std::stoi(enemy.EnemyID()), 7);
    EXPECT_EQ(enemy.Enemy_Type(), EnemyType::DiffColor1);
    EXPECT_TRUE(enemy.ResultSprite().name.empty());
}

TEST(Stage, DefaultsAreZeroAndEmptyExceptTenPointsPerDefeat) {
    const Stage s;
    // The default id is 0 in its padded form and not an empty string, unlike the texts below.
    EXPECT_EQ(s.StageID(), "000");
    EXPECT_TRUE(s.StageName().empty());
    EXPECT_TRUE(s.StageEnemies().empty());
    EXPECT_EQ(s.TotalEnemyCount(), 0);
    EXPECT_EQ(s.PerfectBonus(), 0);
    EXPECT_EQ(s.NoDamageBonus(), 0);
    EXPECT_EQ(s.TimeBonusEnableTime(), 0.0f);
    EXPECT_EQ(s.TimeBonusAddScore(), 0.0f);
    EXPECT_EQ(s.Rank_S(), 0);
    EXPECT_EQ(s.Rank_A(), 0);
    EXPECT_EQ(s.Rank_B(), 0);
    EXPECT_EQ(s.AddDefeatScoreToPiyotama(), 10.0f);
    EXPECT_EQ(game::Enemy().Enemy_Type(), EnemyType::Normal);
    EXPECT_EQ(Score().EnemyId301(), 0);
}

namespace {

// A small consumer with two record pointers, which stay null unless the scene text names a record
// for them.
struct StageBoard : engine::Component {
    std::shared_ptr<const StageReference> _StageReference;
    std::shared_ptr<const Score> _Score;
};

}  // namespace

TEST(SharedRecords, EveryConsumerGetsTheOneInstanceTheContentLoaded) {
    game::registerState();
    // The strings are the type and field names used in the scene text below, so they have to be
    // registered before that scene is loaded.
    engine::ComponentRegistry::instance()
        .add<StageBoard>("StageBoard")
        .field("_StageReference", &StageBoard::_StageReference)
        .field("_Score", &StageBoard::_Score);
    engine::World world;
    engine::ContentLibrary content(POKOTAMA_SOURCE_DIR "/content");
    content.install(world);
    content.addScene("Boards", R"({"objects": [
        {"name": "Select", "components": [{"type": "StageBoard", "_StageReference": "record:StageReference"}]},
        {"name": "Result", "components": [{"type": "StageBoard", "_StageReference": "record:StageReference",
                                           "_Score": "record:Score"}]}]})");
    world.loadSceneNow("Boards");

    const auto* select = world.findByPath("Select")->get<StageBoard>();
    const auto* result = world.findByPath("Result")->get<StageBoard>();
    ASSERT_NE(select->_StageReference, nullptr);
    // Shared pointers compare by address, so this demands the same object and not just equal
    // contents.
    EXPECT_EQ(select->_StageReference, result->_StageReference);
    // Asking the library after the scene has loaded must give that same object again, not a second
    // parse of the file.
    EXPECT_EQ(select->_StageReference, content.asset("record", "StageReference").as<game::StageReference>());
    EXPECT_EQ(select->_StageReference->Stages().size(), 6u);
    ASSERT_NE(result->_Score, nullptr);
    EXPECT_EQ(result->_Score, content.asset("record", "Score").as<game::Score>());
    // Select leaves _Score out of its JSON, so the field keeps its null default.
    EXPECT_EQ(select->_Score, nullptr);
}
