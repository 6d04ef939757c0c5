/*
 * Checks how pointer events arriving between frames become the list of touches a frame sees, and
 * how named axes keep their values. A test queues events on the world's input, and frame() ticks
 * the world once and returns the touches of that tick. The lists are compared whole, so order,
 * phase and position all count. A pointer shows one phase a frame, and events that do not fit wait
 * for later frames.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "platform/engine/Input.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"

namespace engine {
// Readable failures for touch lists.
void PrintTo(const Touch& t, std::ostream* os) {
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    *os << "{" << t.id << " " << names[static_cast<int>(t.phase)] << " (" << t.screen.x << "," << t.screen.y << ")}";
}
}  // namespace engine

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

constexpr float kFrame = 1.0f / 60.0f;

class InputTest : public ::testing::Test {
protected:
    // Must be declared before input, which is bound to it during construction.
    engine::World world;
    engine::Input& input = world.input();

    // Returns a copy, so a list taken in one frame is not changed by the next tick.
    std::vector<Touch> frame() {
        world.tick(kFrame);
        return input.touches();
    }
};

TEST_F(InputTest, HeldPointerGoesBeganStationaryMovedEnded) {
    input.pointerDown(0, {100, 200});
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Began, {100, 200}}}));
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Stationary, {100, 200}}}));
    input.pointerMove(0, {120, 210});
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Moved, {120, 210}}}));
    // The phase depends on whether the position changed, not on whether an event came in.
    input.pointerMove(0, {120, 210});  // reported again without moving
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Stationary, {120, 210}}}));
    // The release has a new position of its own, which is reported with Ended and not as a Moved
    // first.
    input.pointerUp(0, {125, 215});
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Ended, {125, 215}}}));
    EXPECT_TRUE(frame().empty());
}

TEST_F(InputTest, TapBeginsThisFrameAndEndsTheNext) {
    // Press and release are queued together but shown in separate frames, so code that looks once
    // a frame sees both.
    input.tap({960, 540});
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Began, {960, 540}}}));
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Ended, {960, 540}}}));
    EXPECT_TRUE(frame().empty());
}

TEST_F(InputTest, EventsBetweenTwoFramesAreSpreadSoNoneIsLost) {
    // A quick double tap and a press that moves before the frame: each press keeps its own
    // position and each end gets its own frame.
    input.tap({10, 10});
    input.tap({20, 20});
    input.pointerDown(1, {300, 300});
    input.pointerMove(1, {310, 300});
    input.pointerMove(1, {330, 305});
    // Each pointer works through its own events, so pointer 1 is not held up by the two taps on
    // pointer 0. Its two moves join into one Moved at the last position, (330, 305), while its
    // Began keeps (300, 300).
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Began, {10, 10}}, {1, TouchPhase::Began, {300, 300}}}));
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Ended, {10, 10}}, {1, TouchPhase::Moved, {330, 305}}}));
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Began, {20, 20}}, {1, TouchPhase::Stationary, {330, 305}}}));
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Ended, {20, 20}}, {1, TouchPhase::Stationary, {330, 305}}}));
    EXPECT_EQ(frame(), (std::vector<Touch>{{1, TouchPhase::Stationary, {330, 305}}}));
}

TEST_F(InputTest, TouchesKeepTheOrderTheyWentDown) {
    input.pointerDown(3, {1, 1});
    frame();
    input.pointerDown(0, {2, 2});
    // Order follows the time of going down and not the id: 3 stays ahead of 0.
    EXPECT_EQ(frame(), (std::vector<Touch>{{3, TouchPhase::Stationary, {1, 1}}, {0, TouchPhase::Began, {2, 2}}}));
    input.pointerUp(3, {1, 1});
    EXPECT_EQ(frame(), (std::vector<Touch>{{3, TouchPhase::Ended, {1, 1}}, {0, TouchPhase::Stationary, {2, 2}}}));
    input.pointerDown(3, {5, 5});  // the same finger again comes after the one still held
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Stationary, {2, 2}}, {3, TouchPhase::Began, {5, 5}}}));
    ASSERT_NE(input.touch(3), nullptr);
    EXPECT_EQ(input.touch(3)->phase, TouchPhase::Began);
    EXPECT_EQ(input.touch(7), nullptr);
}

TEST_F(InputTest, CancelEndsWithoutReleaseAndStrayEventsAreIgnored) {
    input.pointerMove(0, {5, 5});  // a mouse moving with no button down
    input.pointerUp(2, {5, 5});
    EXPECT_TRUE(frame().empty());
    input.pointerDown(0, {40, 40});
    frame();
    input.pointerMove(0, {50, 40});
    input.pointerCancel(0);
    // The cancel also drops the move still waiting, so the touch ends at (40, 40), the last
    // position a frame has seen.
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Canceled, {40, 40}}}));
    EXPECT_TRUE(frame().empty());
}

TEST_F(InputTest, SubmittedTouchesAreTheFrameAndHeldOnesGoOn) {
    input.pointerDown(9, {1, 1});  // replaced by the submission
    // A submission stands for the whole frame, so the queued press of pointer 9 never appears.
    input.submit({{0, TouchPhase::Began, {100, 100}}, {1, TouchPhase::Ended, {200, 200}}});
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Began, {100, 100}}, {1, TouchPhase::Ended, {200, 200}}}));
    // The submitted touch that began counts as held from here on and can be released by an
    // ordinary pointerUp; the one that ended is gone.
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Stationary, {100, 100}}}));
    input.pointerUp(0, {110, 100});
    EXPECT_EQ(frame(), (std::vector<Touch>{{0, TouchPhase::Ended, {110, 100}}}));
}

TEST_F(InputTest, TypingWithNothingFocusedGoesNowhere) {
    // With no field focused the text has nowhere to go, and neither call may fail or give a field
    // the focus.
    input.typeText("abc");
    input.submitText();
    frame();
    EXPECT_EQ(input.focusedField(), nullptr);
}

TEST(InputAxesTest, RegisterWriteReadUnregister) {
    // Emptied first so that the last line checked further down comes from this test.
    engine::Log::clear();
    engine::InputAxes axes;
    // Reading an unknown axis gives 0 instead of an error, so a reader need not ask has() first.
    EXPECT_EQ(axes.raw("Vertical"), 0.0f);
    EXPECT_FALSE(axes.set("Vertical", 0.5f));  // not registered: the value is dropped
    EXPECT_EQ(axes.raw("Vertical"), 0.0f);

    EXPECT_TRUE(axes.add("Vertical"));
    EXPECT_TRUE(axes.add("Horizontal"));
    EXPECT_TRUE(axes.has("Vertical"));
    EXPECT_TRUE(axes.set("Vertical", -0.75f));
    EXPECT_TRUE(axes.set("Horizontal", 0.25f));
    EXPECT_EQ(axes.raw("Vertical"), -0.75f);
    EXPECT_EQ(axes.raw("Horizontal"), 0.25f);

    EXPECT_FALSE(axes.add("Vertical"));  // a second registration is refused and keeps the value
    EXPECT_EQ(axes.raw("Vertical"), -0.75f);
    // The refusal must also be logged with the axis name, since a caller may ignore the returned
    // false.
    ASSERT_FALSE(engine::Log::lines().empty());
    EXPECT_NE(engine::Log::lines().back().find("Vertical"), std::string::npos);

    // Removing one axis forgets its value and leaves the others as they were.
    axes.remove("Vertical");
    EXPECT_FALSE(axes.has("Vertical"));
    EXPECT_EQ(axes.raw("Vertical"), 0.0f);
    EXPECT_EQ(axes.raw("Horizontal"), 0.25f);
}

TEST_F(InputTest, WorldKeepsOneAxisRegistry) {
    input.axes().add("Vertical");
    input.axes().set("Vertical", 1.0f);
    // Fails if axes() were to hand out a copy, since the value written above would then be lost.
    EXPECT_EQ(world.input().axes().raw("Vertical"), 1.0f);
}

}  // namespace
