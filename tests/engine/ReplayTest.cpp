/*
 * Records runs of a World into replay files, plays them back in a fresh World and compares the
 * results, and also checks the file format and which files are kept. A ReplayRecorder is made
 * before the "Battle" scene loads and writes its file on finish or when that scene is left. A
 * ReplayPlayer takes a Replay read from such a file, restores its starting state in start and then
 * advances one frame for each step. The files lie in a folder that belongs to the running test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/Replay.hpp"
#include "platform/engine/ReplayPlayer.hpp"
#include "platform/engine/ReplayRecorder.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/InputField.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the path, so tests running side by side do not see each
        // other's files.
        folder = std::filesystem::path(testing::TempDir()) / ("replay-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // An earlier run that ended before TearDown may have left files, and these would change
        // the numbering and the counts.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static void useEmptyScenes(engine::World& w) {
        // Scenes load without any content, so a test can name "Battle" or "Result" freely.
        w.setSceneLoader([](engine::World&, const std::string&) {});
    }

    // A replay with every field away from its default.
    static engine::Replay sample() {
        engine::Replay r;
        r.content = "c0ffee";
        r.scene = "Battle";
        r.random = engine::Random(42).state();
        // The time has more digits than a float can hold, so a reader or writer that narrows it is
        // noticed.
        r.time = 12.345678901234, r.unscaledTime = 13.5, r.fixedAccumulator = 0.0133333;
        r.frame = 741, r.timeScale = 0.25f;
        r.statics = {{"A._B", 3}};
        r.save = {{"POSSESSION_PT", 120}, {"USER_NAME", "たまご"}};
        r.frameTimes = {kFrame, kFrame, kFrame, 0.02f, kFrame};
        // The events cover four kinds, and several may leave out a position or a text, so the
        // empty parts must survive the file too.
        r.events = {{0, {1, engine::Input::RawKind::Down, {300.5f, 600.25f}, {}}},
                    {3, {1, engine::Input::RawKind::Up, {310.f, 590.f}, {}}},
                    {4, {0, engine::Input::RawKind::Type, {}, "たまご"}},
                    {5, {0, engine::Input::RawKind::Back, {}, {}}}};
        r.backend = nlohmann::json::array({{{"call", 0}, {"operation", "writeUserData"}, {"frame", 745}, {"result", nlohmann::json::object()}}});
        return r;
    }

    std::filesystem::path folder;
};

TEST_F(ReplayTest, WrittenAndReadBackUnchanged) {
    const engine::Replay r = sample();
    r.write(folder / "r.json");
    const engine::Replay back = engine::Replay::read(folder / "r.json", "c0ffee");
    EXPECT_EQ(back.scene, r.scene);
    EXPECT_EQ(back.random, r.random);
    // Times are compared exactly, not nearly: a rounding in the file would let a replay drift away
    // from its recording.
    EXPECT_EQ(back.time, r.time);
    EXPECT_EQ(back.fixedAccumulator, r.fixedAccumulator);
    EXPECT_EQ(back.frame, r.frame);
    EXPECT_EQ(back.timeScale, r.timeScale);
    EXPECT_EQ(back.statics, r.statics);
    EXPECT_EQ(back.save, r.save);
    EXPECT_EQ(back.frameTimes, r.frameTimes);
    ASSERT_EQ(back.events.size(), 4u);
    EXPECT_EQ(back.events[1].frame, 3);
    EXPECT_EQ(back.events[1].event.kind, engine::Input::RawKind::Up);
    EXPECT_EQ(back.events[0].event.screen.y, 600.25f);
    EXPECT_EQ(back.events[2].event.kind, engine::Input::RawKind::Type);
    EXPECT_EQ(back.events[2].event.text, "たまご");
    EXPECT_EQ(back.events[3].event.kind, engine::Input::RawKind::Back);
    EXPECT_EQ(back.backend, r.backend);
}

struct Refusal {
    const char* what;
    std::string content;  // what the reader expects
    std::string game;     // what the file says
    const char* message;
};

TEST_F(ReplayTest, OtherVersionOrOtherContentIsRefused) {
    // Each case differs from the accepted file in one point. The first keeps the content and
    // changes the game version; the second has the right version, but the reader expects "beef"
    // where the file says "c0ffee".
    const Refusal cases[] = {
        {"other version", "c0ffee", "9.9.9/1", "replay of game version 9.9.9/1"},
        {"other content", "beef", engine::Replay::gameVersion(), "replay of other content"},
    };
    for (const auto& c : cases) {
        engine::Replay r = sample();
        r.game = c.game;
        r.write(folder / "r.json");
        try {
            engine::Replay::read(folder / "r.json", c.content);
            // Reached only when read accepted the file; the loop then goes on to the next case.
            ADD_FAILURE() << c.what << ": was played";
        } catch (const engine::ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(ReplayTest, ARecordedRunPlaysToTheSameState) {
    engine::MemoryKeyValueStore recordStore;
    double recordedSum = 0;
    std::int64_t recordedFrame = 0;
    {
        engine::World w;
        useEmptyScenes(w);
        w.provide<engine::KeyValueStore>(&recordStore);
        // Written before the recorder exists, so the value can reach the second store only as part
        // of the replay's starting state.
        recordStore.setInt("X", 5);
        w.random().seed(9);
        for (int i = 0; i < 7; ++i) w.tick(kFrame);  // before the sortie: not recorded
        engine::ReplayRecorder recorder(w, "Battle", folder, "c0ffee");
        w.loadSceneNow("Battle");
        for (int i = 0; i < 30; ++i) {
            // The pointer goes down in frames 0, 5, 10 and so on and up two frames later, so
            // touches come and go during the run.
            if (i % 5 == 0) w.input().pointerDown(0, {float(i), float(2 * i)});
            if (i % 5 == 2) w.input().pointerUp(0, {float(i), 1});
            // Each third frame lasts 0.02 s instead of a sixtieth, so a player that assumes a
            // fixed frame time would not follow.
            w.tick(i % 3 ? kFrame : 0.02f);
            // One random number is drawn for each touch, so a touch too many or too few shifts all
            // later draws as well, and the sum shows differences in input, order or random state.
            for (const auto& t : w.input().touches()) recordedSum += t.screen.y * w.random().value();
        }
        recordedFrame = w.time().frameCount();
        recorder.finish();
    }
    const auto file = folder / "sortie-000001.json";
    ASSERT_TRUE(std::filesystem::exists(file));

    engine::World w;
    useEmptyScenes(w);
    engine::MemoryKeyValueStore store;
    w.provide<engine::KeyValueStore>(&store);
    engine::ReplayPlayer player(w, engine::Replay::read(file, "c0ffee"));
    // Puts the saved values into the empty store and loads the scene, which the next two checks
    // confirm before the first step.
    player.start();
    EXPECT_EQ(store.getInt("X"), 5);
    EXPECT_EQ(w.activeSceneName(), "Battle");
    double sum = 0;
    // The touches are read after each step, just as the recording read them after each tick;
    // another order would pair them with other random numbers.
    while (player.step())
        for (const auto& t : w.input().touches()) sum += t.screen.y * w.random().value();
    // Exact equality is fair here, since the same numbers are added in the same order.
    EXPECT_EQ(sum, recordedSum);
    // Without any touches both sums would be 0 and agree while proving nothing.
    EXPECT_NE(sum, 0.0);
    // The recorded world had already ticked seven times before the sortie, so the player must take
    // over the starting frame number and not count from zero.
    EXPECT_EQ(w.time().frameCount(), recordedFrame);
}

TEST_F(ReplayTest, TypingAndTheBackKeyPlayBackInTheirFrames) {
    // The sortie scene has a focused name field; the back key writes down the frame it came in.
    const auto build = [](engine::World& w, std::vector<std::int64_t>& backs) {
        // The field is made by the loader, so the playing world gets its own when start loads the
        // scene, focused as in the recording.
        w.setSceneLoader([](engine::World& world, const std::string&) {
            world.input().focus(&world.createObject("Name").add<engine::InputField>());
        });
        // The handler keeps references to the world and the list, so both must still exist
        // whenever the back key is handled.
        w.input().setBackHandler([&w, &backs] { backs.push_back(w.time().frameCount()); });
    };
    const auto nameIn = [](const engine::World& w) { return w.findByPath("Name")->get<engine::InputField>()->text(); };
    std::vector<std::int64_t> recordedBacks;
    std::vector<std::string> recordedNames;
    {
        engine::World w;
        build(w, recordedBacks);
        engine::ReplayRecorder recorder(w, "Battle", folder, "c0ffee");
        w.loadSceneNow("Battle");
        // The name is noted after each tick, which gives six entries to compare frame by frame and
        // not just a final text.
        const auto frame = [&] {
            w.tick(kFrame);
            recordedNames.push_back(nameIn(w));
        };
        frame();
        w.input().typeText("たま");
        frame();
        // Composed text is provisional: the "ご" typed two frames later is the one that stays, or
        // the name would end up with it twice.
        w.input().composeText("ご");
        w.input().pressBack();
        frame();
        frame();
        w.input().typeText("ごX");
        // Takes the X away again, which leaves "たまご".
        w.input().eraseText();
        frame();
        w.input().pressBack();
        w.input().submitText();
        w.input().typeText("!");  // after the submit nothing has the focus
        frame();
        recorder.finish();
    }
    // Checks the recording itself first, since a replay could match a wrong recording perfectly.
    ASSERT_EQ(recordedNames.back(), "たまご");
    ASSERT_EQ(recordedBacks.size(), 2u);

    engine::World w;
    std::vector<std::int64_t> backs;
    build(w, backs);
    engine::ReplayPlayer player(w, engine::Replay::read(folder / "sortie-000001.json", "c0ffee"));
    player.start();
    std::vector<std::string> names;
    while (player.step()) names.push_back(nameIn(w));
    EXPECT_EQ(names, recordedNames);
    EXPECT_EQ(backs, recordedBacks);
    EXPECT_EQ(w.input().focusedField(), nullptr);
}

TEST_F(ReplayTest, OnlyTheNewestTenAreKept) {
    // Thirteen sorties through one recorder leave numbers 4 to 13, as the three oldest files make
    // room.
    engine::World w;
    useEmptyScenes(w);
    // Files that only look like replays are neither counted nor removed.
    const std::vector<std::string> strangers = {"sortie-12345.json", "sortie-00000x.json", "sortie-000002.json.tmp",
                                                "notes.txt"};
    // The temporary stream closes at the end of the statement, so each file is complete before the
    // recorder looks at the folder.
    for (const auto& name : strangers) std::ofstream(folder / name) << "{}";
    engine::ReplayRecorder recorder(w, "Battle", folder, "c0ffee");
    for (int sortie = 0; sortie < 13; ++sortie) {
        w.loadSceneNow("Battle");
        w.tick(kFrame);
        w.loadSceneNow("Result");  // leaving the sortie scene writes it
    }
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        if (std::find(strangers.begin(), strangers.end(), e.path().filename()) == strangers.end())
            names.push_back(e.path().filename().string());
    for (const auto& name : strangers) EXPECT_TRUE(std::filesystem::exists(folder / name)) << name;
    // A directory is listed in no fixed order. The numbers are padded to six digits, so sorting by
    // text also sorts by number.
    std::sort(names.begin(), names.end());
    ASSERT_EQ(names.size(), static_cast<std::size_t>(engine::ReplayRecorder::kKept));
    EXPECT_EQ(names.front(), "sortie-000004.json");
    EXPECT_EQ(names.back(), "sortie-000013.json");
    EXPECT_EQ(recorder.lastFile().filename(), "sortie-000013.json");
}

}  // namespace
