/*
 * Proves that an enemy kind can be added through content files alone. The fixture copies the
 * game's content into a temporary folder and adds a kind entry, a template, a timeline and a scene
 * there, leaving the real content untouched. The first test plays that timeline and follows the
 * new enemies from spawning through a bullet hit to the score and the defeat counts. The second
 * writes faulty timelines and checks which file, entry and problem the loading error names. A
 * world is opened on the folder only after the files it needs have been written.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "OpponentWorld.hpp"
#include "battle/InGameUIManager.hpp"
#include "platform/engine/TimelineAsset.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "services/ResultUIManager.hpp"
#include "state/SaveData.hpp"

namespace {

namespace fs = std::filesystem;

// A copy of the game's content in a folder of its own, removed afterwards.
struct ContentCopy {
    fs::path dir;

    ContentCopy() {
        // mkdtemp overwrites the six trailing X characters in place, so the pattern has to be a
        // writable string and holds the real folder name afterwards.
        std::string pattern = (fs::temp_directory_path() / "pokotama-kinds-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        dir = pattern;
        fs::copy(POKOTAMA_SOURCE_DIR "/content", dir, fs::copy_options::recursive);
    }
    ~ContentCopy() {
        // The overload with an error code reports a failed removal instead of throwing; an
        // exception leaving a destructor would end the whole test program.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }
    nlohmann::json read(const std::string& file) const {
        std::ifstream in(dir / file);
        return nlohmann::json::parse(in);
    }
    // The stream is a temporary: it is flushed and closed at the end of the statement, so the file
    // is complete before anything reads it. An existing file is replaced.
    void write(const std::string& file, const nlohmann::json& j) const { std::ofstream(dir / file) << j.dump(2); }
};

// Content alone makes a new enemy kind: a record entry and a template, no code.
struct NewKindTest : ::testing::Test {
    // Lives as long as the fixture, so a world made inside a test body is destroyed before the
    // folder it was opened on.
    ContentCopy content;

    void SetUp() override {
        auto kinds = content.read("records/Kinds.json");
        // One template is listed, so the operation name gets one numbered form, Ene013Kinoko001;
        // the second test relies on 002 being refused. The number 13 and the 777 points come back
        // in the checks of the first test.
        kinds["kinds"].push_back({{"tag", "Ene013_Kinoko"}, {"number", 13}, {"points", 777}, {"shot", "defeats"},
                                  {"list", "_Ene013_Kinoko"}, {"operations", "Ene013Kinoko"},
                                  {"templates", {"template:enemies/Ene013_Kinoko"}}});
        content.write("records/Kinds.json", kinds);
        // An enemy that stands still where it is placed.
        content.write("templates/enemies/Ene013_Kinoko.json",
                      {{"base", "enemies/Ene001_Yudetama"}, {"name", "Ene013_Kinoko"}, {"tag", "Ene013_Kinoko"},
                       {"set", {{"", {{"EneMoveConfig", {{"_MoveDirection", "Stop"}, {"_AttackDirection", "None"}}}}}}}});
        // The spawn line places two enemies, the first at 0.5 s and the second 0.5 s later at 1.0
        // s; the named call follows at 1.5 s. The times the test waits are chosen around these
        // moments.
        content.write("timelines/KinokoWave.json", nlohmann::json::parse(R"({"length": 2, "tracks": [
            {"type": "spawns", "target": "@CreateEnemyManager:CreateEnemyManager", "spawns": [
                {"time": 0.5, "spawn": "Ene013Kinoko001", "at": [[1, 1], [1, -1]], "every": 0.5}]},
            {"type": "calls", "calls": [
                {"time": 1.5, "target": "@CreateEnemyManager", "call": "CreateEnemyManager.Ene013Kinoko001"}]}]})"));
        // The spawner stands at (2, 0), which is where the named call, having no position of its
        // own, puts its enemy.
        content.write("scenes/KinokoBattle.json", nlohmann::json::parse(R"({"objects": [
            {"name": "Pixel", "components": [{"type": "Camera", "main": true, "orthographicSize": 2.7}]},
            {"name": "TextCanvas", "components": [{"type": "Canvas"}]},
            {"name": "Canvas_InGame", "components": [{"type": "Canvas"}]},
            {"template": "stage/EnemySpawner", "position": [2, 0]},
            {"name": "Script", "components": [{"type": "TimelinePlayer"}]}]})"));
    }
};

TEST_F(NewKindTest, IsSpawnedByTheStageScriptScoredAndCounted) {
    opponent_tests::OpponentWorld w(content.dir);
    w.world.loadSceneNow("KinokoBattle");
    const auto wave = w.content.asset("timeline", "KinokoWave").as<engine::TimelineAsset>();
    ASSERT_NE(wave, nullptr);
    w.component<engine::TimelinePlayer>("Script").play(wave);

    // 1.1 s is past the placings at 0.5 and 1.0 s but short of the call at 1.5 s; the further 0.5
    // s below reaches 1.6 s and takes in the call.
    w.seconds(1.1);
    const auto placed = w.world.findAllWithTag("Ene013_Kinoko");
    ASSERT_EQ(placed.size(), 2u) << "both placings of the spawn line";
    EXPECT_EQ(placed[0]->templateName(), "enemies/Ene013_Kinoko");
    EXPECT_EQ(placed[0]->transform().position(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(placed[1]->transform().position(), (engine::Vec3{1, -1, 0}));
    w.seconds(0.5);
    ASSERT_EQ(w.world.findAllWithTag("Ene013_Kinoko").size(), 3u) << "and the named operation at the spawner";
    EXPECT_EQ(w.world.findAllWithTag("Ene013_Kinoko")[2]->transform().position(), (engine::Vec3{2, 0, 0}));

    // The score is read through a static function and may not start at zero, so only the
    // difference is compared.
    const std::int32_t scoreBefore = game::InGameUIManager::PlayScoreCount();
    w.world.pool().spawn("player/Bullet_Normal", placed[0]->transform().position());
    // Physics runs fifty steps a second, one per 0.02 s. A single frame of 1/60 s can fall between
    // two steps, while two frames contain at least one, in which the bullet meets the enemy.
    w.frames(2);
    EXPECT_EQ(game::InGameUIManager::PlayScoreCount() - scoreBefore, 777);
    EXPECT_EQ(game::ResultUIManager::DefeatCount(13), 1);
    EXPECT_EQ(game::SaveData::of(w.world).defeatCount(13).get(), 1);
    EXPECT_EQ(placed[0]->tag(), "Respawn") << "marked as defeated, like every ordinary enemy";
}

TEST_F(NewKindTest, AScriptNamingAnUnknownOperationOrTemplateFailsNamingTheFileAndEntry) {
    // Three ways to miss: a number beyond the kind's single template, a kind that does not exist,
    // and a template that no kind lists.
    const struct {
        const char* spawn;
        const char* problem;
    } cases[] = {
        {"Ene013Kinoko002", "no spawn operation \"Ene013Kinoko002\""},
        {"Ene014Nothing001", "no spawn operation \"Ene014Nothing001\""},
        {"template:enemies/Ene001_Yudetama_09", "no kind of records/Kinds.json lists \"template:enemies/Ene001_Yudetama_09\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spawn);
        // The first spawn is valid and the second faulty, so the expected field is spawns[1]: this
        // shows that the index is really counted.
        content.write("timelines/Bad.json",
                      {{"length", 5}, {"tracks", {{{"type", "spawns"}, {"target", "@CreateEnemyManager:CreateEnemyManager"},
                                                   {"spawns", {{{"time", 1}, {"spawn", "Ene013Kinoko001"}, {"at", {0, 0}}},
                                                               {{"time", 2}, {"spawn", c.spawn}, {"at", {0, 0}}}}}}}}});
        // A new world for each case, because the same file name has new contents every time and an
        // asset loaded earlier must not stand in for it.
        opponent_tests::OpponentWorld w(content.dir);
        try {
            w.content.asset("timeline", "Bad");
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& e) {
            EXPECT_EQ(e.file(), "timelines/Bad.json");
            EXPECT_EQ(e.field(), "tracks[0].spawns[1].spawn");
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
        }
    }
}

}  // namespace
