/*
 * Starts coroutines on a Waiter component, advances the TestWorld and reads the marks they leave
 * to see when each one resumed. A routine runs at once up to its first wait and is then resumed by
 * the world's frames, until it ends, is stopped or loses its object.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.hpp"

using engine::Component;
using engine::Routine;
using testing_support::TestWorld;

namespace {

struct Waiter : Component {
    std::vector<std::string> marks;
    Routine gameWait(double s) {
        marks.push_back("begin");
        // The seconds are taken by value, so they live in the coroutine and stay valid after the
        // caller's expression is gone.
        co_await engine::seconds(s);
        marks.push_back("game");
    }
    Routine realWait(double s) {
        co_await engine::unscaledSeconds(s);
        marks.push_back("real");
    }
    Routine frameByFrame() {
        for (int i = 0; i < 3; ++i) {
            marks.push_back("f" + std::to_string(i));
            co_await engine::nextFrame();
        }
    }
    Routine child() {
        co_await engine::seconds(0.1);
        marks.push_back("child");
    }
    Routine parent() {
        // The child runs as part of this routine, and the line after it waits until the child has
        // ended.
        co_await child();
        marks.push_back("parent");
    }
    bool flag = false;
    Routine waitFlag() {
        // The condition reads the member through this, so it sees a flag set long after the wait
        // began.
        co_await engine::until([this] { return flag; });
        marks.push_back("flag");
    }
};

struct RoutineTest : ::testing::Test {
    TestWorld t;
    // Uses t, so it must be declared after it: members are initialised in the order of their
    // declaration.
    Waiter& w = t.world.createObject("w").add<Waiter>();
};

TEST_F(RoutineTest, RunsUpToItsFirstWaitAtOnce) {
    w.startRoutine(w.gameWait(1.0));
    EXPECT_EQ(w.marks, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, GameWaitResumesOnTheFrameItsTimeIsReached) {
    w.startRoutine(w.gameWait(0.1));
    // Five frames fall short of 0.1 s and the sixth reaches it, so a frame lasts about a sixtieth
    // of a second.
    t.frames(5);
    EXPECT_EQ(w.marks.size(), 1u);
    t.frames(1);
    EXPECT_EQ(w.marks.back(), "game");
}

TEST_F(RoutineTest, GameWaitsStandStillAtScaleZeroWhileUnscaledRun) {
    t.world.time().setTimeScale(0);
    w.startRoutine(w.gameWait(0.5));
    w.startRoutine(w.realWait(0.5));
    // Two seconds pass in real time and none in game time, so only the unscaled wait ends.
    t.seconds(2);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"begin", "real"}));
    t.world.time().setTimeScale(1);
    t.seconds(0.5);
    EXPECT_EQ(w.marks.back(), "game");
}

TEST_F(RoutineTest, GameWaitStretchesWithTheScale) {
    t.world.time().setTimeScale(0.25f);
    w.startRoutine(w.gameWait(0.5));
    // A wait of 0.5 s takes 2 s at a quarter of the speed: 1.9 s make 0.475 s of game time, and
    // 0.15 s more bring it to 0.5125.
    t.seconds(1.9);
    EXPECT_EQ(w.marks.size(), 1u);
    t.seconds(0.15);
    EXPECT_EQ(w.marks.back(), "game");
}

TEST_F(RoutineTest, NextFrameMeansTheNextFrame) {
    w.startRoutine(w.frameByFrame());
    // The first mark is already there, since the loop body runs before its first wait.
    EXPECT_EQ(w.marks.size(), 1u);
    t.frames(1);
    EXPECT_EQ(w.marks.size(), 2u);
    t.frames(1);
    EXPECT_EQ(w.marks.size(), 3u);
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDeactivatedAndDoesNotComeBack) {
    w.startRoutine(w.gameWait(0.1));
    t.frames(1);
    w.gameObject().setActive(false);
    // Counted with no frame in between: deactivating ends the routine at once, and activating the
    // object again does not bring it back.
    EXPECT_EQ(t.world.routines().count(), 0u);
    w.gameObject().setActive(true);
    t.seconds(1);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"begin"}));
}

TEST_F(RoutineTest, EndsWhenItsObjectIsDestroyedOrTheSceneUnloads) {
    w.startRoutine(w.gameWait(0.1));
    t.world.destroy(w.gameObject());
    // Here a frame runs before the count, while the scene change below is checked directly after
    // the call.
    t.frames(1);
    EXPECT_EQ(t.world.routines().count(), 0u);

    t.content.addScene("S", R"({"objects": []})");
    auto& other = t.world.createObject("o").add<Waiter>();
    other.startRoutine(other.gameWait(0.1));
    t.world.loadSceneNow("S");
    EXPECT_EQ(t.world.routines().count(), 0u);
}

TEST_F(RoutineTest, AwaitingASubRoutineResumesWhenItEnds) {
    w.startRoutine(w.parent());
    t.frames(5);
    EXPECT_TRUE(w.marks.empty());
    t.frames(1);
    // Both marks come in the same frame, so waiting for a child costs the parent no extra one.
    EXPECT_EQ(w.marks, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(RoutineTest, UntilWaitsForItsCondition) {
    w.startRoutine(w.waitFlag());
    t.frames(3);
    EXPECT_TRUE(w.marks.empty());
    w.flag = true;
    t.frames(1);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"flag"}));
}

TEST_F(RoutineTest, StopRoutineEndsOnlyThatOne) {
    auto a = w.startRoutine(w.gameWait(0.1));
    w.startRoutine(w.realWait(0.1));
    // "begin" was marked when the routine started, so stopping it prevents only the "game" mark.
    w.stopRoutine(a);
    t.seconds(0.2);
    EXPECT_EQ(w.marks, (std::vector<std::string>{"begin", "real"}));
}

}  // namespace
