/*
 * Runs a component against a scripted backend whose answers are delayed, records that run to a
 * file, then plays the file back in a second world where ReplayedBackend answers instead. The
 * component stores what came back, and in which frame, in a key-value store, and the test compares
 * the stores of the two runs. Both worlds get the same scene loader, so the same calls go out in
 * the same order and the backend behind the interface is what differs. The remaining tests build
 * ReplayedBackend from handwritten JSON: one makes a call that does not match the recorded
 * operation, the other passes answers that must be refused with a ReplayError.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/engine/Component.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/Replay.hpp"
#include "platform/engine/ReplayPlayer.hpp"
#include "platform/engine/ReplayRecorder.hpp"
#include "platform/engine/World.hpp"
#include "platform/services/backend/RecordingBackend.hpp"
#include "platform/services/backend/ReplayedBackend.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kAnswerDelay = 5;  // frames a call of the recorded run is in flight

// Calls the backend in its third frame and writes down what came back and in which frame.
class AsksTheBackend : public engine::Component {
public:
    void update() override {
        // The calls go out once, in the third update, and in a fixed order. record() depends on
        // that order: it holds back the third answer, which belongs to readLeaderboard.
        if (++frames_ != 3) return;
        auto& backend = world().require<services::Backend>();
        auto& store = world().require<engine::KeyValueStore>();
        // The answers come back frames after this update has returned, so the callbacks refer to
        // the world and the store, which must still exist then, and not to locals of this method.
        engine::World& w = world();
        store.setInt("LOGGED_IN", backend.isLoggedIn() ? 1 : 0);
        backend.readUserData(
            [&store, &w](const services::UserData& data) {
                store.setString("READ", data.at("ptの所持数"));
                store.setInt("READ_AT", static_cast<std::int32_t>(w.time().frameCount()));
            },
            nullptr);
        backend.writeUserData(
            {{"k", "v"}}, nullptr,
            [&store, &w](const services::BackendError& e) {
                store.setString("WRITE_FAILED", e.report());
                store.setInt("WRITE_FAILED_AT", static_cast<std::int32_t>(w.time().frameCount()));
            });
        backend.readLeaderboard(
            "AllUserRanking_Stage1", 0, 10,
            [&store](const std::vector<services::LeaderboardEntry>& entries) { store.setInt("BOARD", static_cast<std::int32_t>(entries.size())); },
            nullptr);
        // A conditional write, answered like the plain one.
        backend.writeUserDataIf(
            {{"ptの所持数", "999"}}, {{"k", "w"}}, nullptr,
            [&store, &w](const services::BackendError& e) {
                store.setString("WRITE_IF_FAILED", e.report());
                store.setInt("WRITE_IF_FAILED_AT", static_cast<std::int32_t>(w.time().frameCount()));
            });
    }

private:
    int frames_ = 0;
};

// The recording and the replaying world must both be built here. A component asking in another
// frame or order would no longer match the recorded calls. Scenes other than "Battle" get no
// objects.
void buildSortie(engine::World& w) {
    w.setSceneLoader([](engine::World& world, const std::string& scene) {
        if (scene == "Battle") world.createObject("Asker").add<AsksTheBackend>();
    });
}

// Hands a callback on after `frames` frames, as a slow network would; the leaderboard's answer
// takes longer than the sortie lasts.
void later(engine::World& w, int frames, std::function<void()> fn) {
    // Each pass through post() uses up one frame. With frames = 5 the function is posted five
    // times, counting 4, 3, 2, 1, 0, and the last pass calls fn. With 0 it is called at once,
    // inside the caller.
    if (frames == 0) return fn();
    w.post([&w, frames, fn = std::move(fn)]() mutable { later(w, frames - 1, std::move(fn)); });
}

class BackendReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests do not delete each other's recordings, and
        // removing it first clears what an aborted run left behind. The log is static and outlives
        // a test, so it is emptied before lines are counted.
        folder = std::filesystem::path(testing::TempDir()) / ("backend-replay-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(folder);
        engine::Log::clear();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // Plays a sortie of 20 frames on a scripted backend whose answers are in flight for a while;
    // returns the file and leaves the store as the sortie left it.
    std::filesystem::path record(engine::MemoryKeyValueStore& store) {
        engine::World w;
        buildSortie(w);
        w.provide<engine::KeyValueStore>(&store);
        int calls = 0;
        // Counts the answers as they are dispatched. The third, the leaderboard's, is held for 100
        // frames, far past the 20 that are ticked; the others take kAnswerDelay frames.
        services::ScriptedBackend scripted(
            {{"loggedIn", true},
             {"userData", {{"ptの所持数", "120"}}},
             {"leaderboards", {{"AllUserRanking_Stage1", {{{"displayName", "A"}, {"value", 10}}}}}},
             {"outcomes", {{"writeUserData", {{"error", {{"code", "network_failure"}, {"message", "timeout"}}}}}}}},
            [&w, &calls](std::function<void()> fn) { later(w, ++calls == 3 ? 100 : kAnswerDelay, std::move(fn)); });
        engine::ReplayRecorder recorder(w, "Battle", folder, "c0ffee");
        // The recording backend wraps the scripted one and is the one the world hands out, so the
        // component's calls pass through it and their answers reach the recorder. It has to be
        // provided before the third frame asks for it.
        services::RecordingBackend backend(scripted, w, recorder);
        w.provide<services::Backend>(&backend);
        w.loadSceneNow("Battle");
        // The calls go out in frame 3 and the short delays end around frame 8, so 20 frames leave
        // room for those answers but not for the one held for 100.
        for (int i = 0; i < 20; ++i) w.tick(kFrame);
        recorder.finish();
        return recorder.lastFile();
    }

    std::filesystem::path folder;
};

TEST_F(BackendReplayTest, AnswersInFlightArriveInTheReplayInTheFramesTheyCameIn) {
    engine::MemoryKeyValueStore recorded;
    const auto file = record(recorded);
    // The sortie saw its answers several frames after asking, and not the one still on its way.
    ASSERT_EQ(recorded.getString("READ"), "120");
    EXPECT_EQ(recorded.getString("WRITE_FAILED"), "network_failure: timeout");
    EXPECT_EQ(recorded.getString("WRITE_IF_FAILED"), "network_failure: timeout") << "the scripted failure of every write";
    // An answer delivered at once would be stamped with about frame 3, so a count of at least 5
    // shows that it really was in flight.
    EXPECT_GE(recorded.getInt("READ_AT"), kAnswerDelay);
    EXPECT_GE(recorded.getInt("WRITE_IF_FAILED_AT"), kAnswerDelay);
    EXPECT_FALSE(recorded.hasKey("BOARD"));

    // Cleared again so that the check for an empty log at the end speaks for the replay alone.
    engine::Log::clear();
    engine::World w;
    buildSortie(w);
    engine::MemoryKeyValueStore store;
    w.provide<engine::KeyValueStore>(&store);
    engine::Replay replay = engine::Replay::read(file, "c0ffee");
    // Must be built before the replay is moved into the player below, because replay.backend would
    // be moved from by then.
    services::ReplayedBackend backend(replay.backend, w);
    w.provide<services::Backend>(&backend);
    engine::ReplayPlayer player(w, std::move(replay));
    player.start();
    while (player.step()) {
    }
    for (const char* key : {"LOGGED_IN", "READ_AT", "WRITE_FAILED_AT", "WRITE_IF_FAILED_AT"})
        EXPECT_EQ(store.getInt(key), recorded.getInt(key)) << key;
    for (const char* key : {"READ", "WRITE_FAILED", "WRITE_IF_FAILED"}) EXPECT_EQ(store.getString(key), recorded.getString(key)) << key;
    EXPECT_EQ(store.getInt("LOGGED_IN"), 1);
    // An answer that never arrived in the recorded run must not turn up in the replay either.
    EXPECT_FALSE(store.hasKey("BOARD"));
    EXPECT_TRUE(engine::Log::lines().empty());
}

TEST_F(BackendReplayTest, ACallOfAnotherOperationGetsNoAnswerAndIsLogged) {
    engine::World w;
    // Call 0 is recorded as readUserData, while the first call made below is writeUserData. Both
    // of its callbacks set the same flag, so neither a success nor an error may come back, only
    // one line in the log.
    services::ReplayedBackend backend(
        nlohmann::json::array({{{"call", 0}, {"operation", "readUserData"}, {"frame", 0}, {"result", {{"userData", {{"k", "v"}}}}}}}), w);
    bool answered = false;
    backend.writeUserData({}, [&answered] { answered = true; }, [&answered](const services::BackendError&) { answered = true; });
    for (int i = 0; i < 3; ++i) w.tick(kFrame);
    EXPECT_FALSE(answered);
    ASSERT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_NE(engine::Log::lines()[0].find("gone another way"), std::string::npos);
}

TEST_F(BackendReplayTest, UnreadableAnswersRefuseTheReplay) {
    // In order: an unknown operation, a login result with nothing but a display name, a negative
    // call number, malformed leaderboard entries, and an answer with neither a result nor an
    // error. Each is wrapped in an array of its own, which is why the message has to name answer
    // 0.
    const nlohmann::json cases[] = {
        {{"call", 0}, {"operation", "fly"}, {"frame", 1}, {"result", nlohmann::json::object()}},
        {{"call", 0}, {"operation", "login"}, {"frame", 1}, {"result", {{"displayName", "x"}}}},
        {{"call", -1}, {"operation", "writeUserData"}, {"frame", 1}, {"result", nlohmann::json::object()}},
        {{"call", 0}, {"operation", "readLeaderboard"}, {"frame", 1}, {"result", {{"entries", {{0, "A"}}}}}},
        {{"call", 0}, {"operation", "writeUserData"}, {"frame", 1}},
    };
    engine::World w;
    for (const auto& bad : cases) {
        try {
            services::ReplayedBackend backend(nlohmann::json::array({bad}), w);
            ADD_FAILURE() << bad.dump() << ": was taken";
        } catch (const engine::ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find("damaged replay (backend answer 0"), std::string::npos) << e.what();
        }
    }
    // Each entry would do on its own; what is refused is that call 0 is answered twice, in frames
    // 1 and 2.
    const auto twice = nlohmann::json::array({{{"call", 0}, {"operation", "writeUserData"}, {"frame", 1}, {"result", nlohmann::json::object()}},
                                              {{"call", 0}, {"operation", "writeUserData"}, {"frame", 2}, {"result", nlohmann::json::object()}}});
    EXPECT_THROW(services::ReplayedBackend(twice, w), engine::ReplayError);
}

}  // namespace
