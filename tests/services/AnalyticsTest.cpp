/*
 * Checks three receivers of analytics events: a file with one JSON object per line, a list in
 * memory and the engine's log. A shared table pairs each call with the event it must become. The
 * file and memory tests send the whole table and compare the output row by row, which holds both
 * to the same names and params. The log is shared by the tests of the process, so those that
 * compare its lines clear it first.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/JsonLinesAnalytics.hpp"
#include "platform/services/LoggingAnalytics.hpp"
#include "platform/services/MemoryAnalytics.hpp"

namespace fs = std::filesystem;
using nlohmann::json;
using services::Analytics;
using services::JsonLinesAnalytics;
using services::MemoryAnalytics;

namespace {

// One call and the event it must produce. The call takes the base class, so the same row can be
// sent to any of the receivers; the text names the row when a comparison fails.
struct Sent {
    const char* what;
    std::function<void(Analytics&)> send;
    json expected;  // {"event", "params"}
};

// Built on the first call and then handed out by reference. The tests match output to rows by
// index, so the order here is also the order in which events are sent and expected.
const std::vector<Sent>& standardAndCustomEvents() {
    // An event without params must still carry an empty object; leaving the key out would fail the
    // comparison.
    static const std::vector<Sent> events = {
        {"game start", [](Analytics& a) { a.gameStart(); }, {{"event", "game_start"}, {"params", json::object()}}},
        {"tutorial start", [](Analytics& a) { a.tutorialStart(); },
         {{"event", "tutorial_start"}, {"params", json::object()}}},
        {"tutorial complete", [](Analytics& a) { a.tutorialComplete(); },
         {{"event", "tutorial_complete"}, {"params", json::object()}}},
        {"level start", [](Analytics& a) { a.levelStart("stage1"); },
         {{"event", "level_start"}, {"params", {{"level_name", "stage1"}}}}},
        {"level complete", [](Analytics& a) { a.levelComplete("stage6"); },
         {{"event", "level_complete"}, {"params", {{"level_name", "stage6"}}}}},
        {"cutscene start", [](Analytics& a) { a.cutsceneStart("stage2"); },
         {{"event", "cutscene_start"}, {"params", {{"scene_name", "stage2"}}}}},
        {"cutscene skip", [](Analytics& a) { a.cutsceneSkip("stage2"); },
         {{"event", "cutscene_skip"}, {"params", {{"scene_name", "stage2"}}}}},
        {"rewarded ad start", [](Analytics& a) { a.adStart(true); },
         {{"event", "ad_start"}, {"params", {{"rewarded", true}}}}},
        {"custom without params", [](Analytics& a) { a.customEvent("view_ranking"); },
         {{"event", "view_ranking"}, {"params", json::object()}}},
        {"custom with int params",
         [](Analytics& a) { a.customEvent("item_used", {{"item_id_equipment", 2}, {"item_id_special", 6}}); },
         {{"event", "item_used"}, {"params", {{"item_id_equipment", 2}, {"item_id_special", 6}}}}},
        {"custom with a Japanese string",
         [](Analytics& a) { a.customEvent("level_continue", {{"stage_name", "ステージ3"}}); },
         {{"event", "level_continue"}, {"params", {{"stage_name", "ステージ3"}}}}},
    };
    return events;
}

// Gives the file's lines without their line ends. The newline after the last event adds no empty
// line, so the size is the number of events written. A file that cannot be opened gives an empty
// list.
std::vector<std::string> readLines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class JsonLinesAnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::clear();
        // An earlier process with the same id may have left its folder behind, and the file is
        // appended to, so old lines would be counted.
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // The process id keeps test runs going on at the same time out of each other's files.
    fs::path folder = fs::temp_directory_path() / ("pokotama-analytics-" + std::to_string(::getpid()));
    // Built from the folder, which must stay declared above it because members are initialised in
    // that order. Nothing here creates "data", so the writer has to.
    fs::path file = folder / "data" / "analytics.jsonl";
};

TEST_F(JsonLinesAnalyticsTest, WritesOneLinePerEventWithItsNameParamsAndTime) {
    JsonLinesAnalytics analytics(file);
    for (const Sent& s : standardAndCustomEvents()) s.send(analytics);

    const auto lines = readLines(file);
    // Stops the test on a mismatch, since the loop below uses the same index for the lines and the
    // table.
    ASSERT_EQ(lines.size(), standardAndCustomEvents().size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(standardAndCustomEvents()[i].what);
        const json line = json::parse(lines[i]);
        ASSERT_TRUE(line.contains("time"));
        const std::string time = line["time"].get<std::string>();
        EXPECT_EQ(time.size(), 20u) << time;  // 2024-05-01T12:34:56Z
        EXPECT_EQ(time.back(), 'Z') << time;
        // The time differs on every run, so it is checked by shape and taken out. The rest is
        // compared whole, so an extra key would fail too.
        json rest = line;
        rest.erase("time");
        EXPECT_EQ(rest, standardAndCustomEvents()[i].expected);
    }
    EXPECT_NE(lines.back().find("ステージ3"), std::string::npos) << "UTF-8 kept as is: " << lines.back();
}

TEST_F(JsonLinesAnalyticsTest, AppendsToAnExistingFile) {
    // Each object is gone at the end of its statement, so the second one starts on a file that
    // already holds a line.
    JsonLinesAnalytics(file).gameStart();
    JsonLinesAnalytics(file).tutorialStart();
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(json::parse(lines[0])["event"], "game_start");
    EXPECT_EQ(json::parse(lines[1])["event"], "tutorial_start");
}

TEST_F(JsonLinesAnalyticsTest, TextThatIsNotUtf8IsReplacedInsteadOfFailing) {
    JsonLinesAnalytics analytics(file);
    // By default the JSON library throws when it writes text that is not UTF-8. Neither 0xFF nor
    // 0xFE can occur in UTF-8, and each is replaced by one U+FFFD while the "ok" before them
    // stays.
    EXPECT_NO_THROW(analytics.customEvent("note", {{"text", std::string("ok\xFF\xFE")}}));
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(json::parse(lines[0])["params"]["text"], "ok\uFFFD\uFFFD");
}

TEST_F(JsonLinesAnalyticsTest, AFailedWriteIsLoggedAndTheGameGoesOn) {
    // Unlike taking away the write permission, this stops even root from opening the file.
    fs::create_directories(file);  // a folder where the file should be
    JsonLinesAnalytics analytics(file);
    EXPECT_NO_THROW(analytics.levelStart("stage1"));
    // One lost event gives exactly one line, which has to name both the event and the file.
    ASSERT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_NE(engine::Log::lines()[0].find("level_start"), std::string::npos) << engine::Log::lines()[0];
    EXPECT_NE(engine::Log::lines()[0].find(file.string()), std::string::npos) << engine::Log::lines()[0];
}

TEST(MemoryAnalyticsTest, KeepsTheSameEventsAsTheFile) {
    MemoryAnalytics analytics;
    for (const Sent& s : standardAndCustomEvents()) s.send(analytics);
    ASSERT_EQ(analytics.events().size(), standardAndCustomEvents().size());
    for (std::size_t i = 0; i < analytics.events().size(); ++i) {
        SCOPED_TRACE(standardAndCustomEvents()[i].what);
        const auto& e = analytics.events()[i];
        // Without a function that tells the frame, events are stamped 0.
        EXPECT_EQ(e.frame, 0);
        EXPECT_EQ((json{{"event", e.event}, {"params", e.params}}), standardAndCustomEvents()[i].expected);
    }
}

TEST(MemoryAnalyticsTest, StampsEachEventWithTheFrameItWasSentIn) {
    engine::World world;
    // The function is asked at each event, not once at the start. It refers to the world, which is
    // declared first and so outlives the analytics.
    MemoryAnalytics analytics([&world] { return world.time().frameCount(); });
    analytics.gameStart();
    world.tick(1.0f / 60.0f);
    world.tick(1.0f / 60.0f);
    analytics.levelStart("stage1");
    // Sent without a tick in between, so it shares frame 2 with the event above and only the order
    // tells them apart.
    analytics.customEvent("item_used", {{"item_id_equipment", 0}, {"item_id_special", 5}});
    world.tick(1.0f / 60.0f);
    analytics.cutsceneSkip("stage1");

    const json expected = json::parse(R"([
        {"frame": 0, "event": "game_start", "params": {}},
        {"frame": 2, "event": "level_start", "params": {"level_name": "stage1"}},
        {"frame": 2, "event": "item_used", "params": {"item_id_equipment": 0, "item_id_special": 5}},
        {"frame": 3, "event": "cutscene_skip", "params": {"scene_name": "stage1"}}
    ])");
    EXPECT_EQ(analytics.dump(), expected);

    // Clearing must leave an empty array in the dump, not null.
    analytics.clear();
    EXPECT_EQ(analytics.dump(), json::array());
}

TEST(LoggingAnalyticsTest, EachEventIsALogLine) {
    engine::Log::clear();
    services::LoggingAnalytics analytics;
    analytics.levelComplete("stage4");
    analytics.customEvent("dressup_purchase", {{"dressup_id", 3}});
    // The params are written compactly, with no spaces inside the object, and the lines are
    // compared whole.
    EXPECT_EQ(engine::Log::lines(), (std::vector<std::string>{
                                        R"([Analytics] level_complete {"level_name":"stage4"})",
                                        R"([Analytics] dressup_purchase {"dressup_id":3})",
                                    }));
}

}  // namespace
