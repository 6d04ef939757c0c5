/*
 * Feeds hand-made SDL events through the input translator and checks the touches, pointer events,
 * clicks and text that come out in the world. A test opens a window on the dummy driver, loads a
 * scene, pushes events and calls frame(), which pumps the queue and then ticks the world. Window
 * positions have y downwards and reference positions y upwards on a 1920 by 1080 screen. At 960 by
 * 540 a window point x, y becomes 2x, 1080 - 2y. A wider window gets bars at the sides, which are
 * subtracted first.
 */
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Input.hpp"
#include "platform/engine/ParticleEffect.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/InputField.hpp"
#include "platform/engine/ui/PointerHandler.hpp"
#include "platform/sdl/SdlInput.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "support/TestWorld.hpp"

namespace {

using engine::Touch;
using engine::TouchPhase;
using engine::Vec2;

// Records the pointer events its interface element receives.
class PointerLog : public engine::Component, public engine::PointerHandler {
public:
    // Names in order of arrival, so a test can check both which events came and their sequence.
    std::vector<std::string> events;
    void onPointerDown(const engine::PointerEvent& e) override { events.push_back("down"); }
    void onPointerDrag(const engine::PointerEvent& e) override { events.push_back("drag"); }
    void onPointerUp(const engine::PointerEvent& e) override { events.push_back("up"); }
    void onPointerClick(const engine::PointerEvent& e) override { events.push_back("click"); }
};

// A window on SDL's dummy video driver, events pushed into SDL's own queue and read back through
// the translator, as the game loop does.
class SdlInputTest : public testing::Test {
protected:
    void open(int width, int height) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlWindow::Options o;
        o.width = width;
        o.height = height;
        window = std::make_unique<engine::SdlWindow>(o);
        input = std::make_unique<engine::SdlInput>(window->window());
        // Opening a window queues events of its own; they are dropped so that the first pump sees
        // only what the test pushed.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    void TearDown() override {
        // The input was built on the window's raw pointer, so it goes before the window does.
        input.reset();
        window.reset();
    }

    void mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union and motion and button events are laid out differently, so only the
        // part that belongs to the type may be filled.
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.state = SDL_BUTTON_LMASK;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so a local is enough. A result of 1 means queued; 0
        // means filtered out and a negative one an error.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // Finger positions are fractions of the whole window, bars included, from 0 at the top left to
    // 1 at the bottom right.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    void key(SDL_Keycode sym) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = sym;
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    }
    // One game frame: the window's events, then the world's tick.
    void frame() {
        // Pumping comes first so that the tick already works with this frame's touches and keys.
        input->pump(t.world);
        t.frames(1);
    }
    std::vector<Touch> touches() { return t.world.input().touches(); }

    testing_support::TestWorld t;
    std::unique_ptr<engine::SdlWindow> window;
    std::unique_ptr<engine::SdlInput> input;
};

// The anchors stretch the pad over the left half of the canvas, reference x 0 to 960, so the
// gesture at x 480 to 520 stays on it.
constexpr const char* kPadScene = R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Pad", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "sizeDelta": [0, 0]},
        {"type": "Image", "color": [0, 0, 1, 1]}]}]}]})";

TEST_F(SdlInputTest, MousePressDragReleaseIsOneTouchAndOnePointerGesture) {
    open(960, 540);  // half the reference size
    t.scene("S", kPadScene);
    auto& log = t.object("Canvas/Pad").add<PointerLog>();

    mouse(SDL_MOUSEBUTTONDOWN, 240, 270);
    frame();
    // The mouse is touch 0. Window (240, 270) doubles to 480 and 1080 - 540 = 540.
    EXPECT_EQ(touches(), (std::vector<Touch>{{0, TouchPhase::Began, Vec2{480, 540}}}));

    mouse(SDL_MOUSEMOTION, 250, 280);
    mouse(SDL_MOUSEMOTION, 260, 290);
    frame();
    // Two moves within one frame become one Moved touch at the last place: 260 * 2 = 520 and 1080
    // - 580 = 500.
    EXPECT_EQ(touches(), (std::vector<Touch>{{0, TouchPhase::Moved, Vec2{520, 500}}}));

    frame();
    EXPECT_EQ(touches(), (std::vector<Touch>{{0, TouchPhase::Stationary, Vec2{520, 500}}}));

    mouse(SDL_MOUSEBUTTONUP, 260, 290);
    frame();
    EXPECT_EQ(touches(), (std::vector<Touch>{{0, TouchPhase::Ended, Vec2{520, 500}}}));
    // One drag for the two moves, none for the frame without motion, and the click after the up
    // because the release is still on the pad.
    EXPECT_EQ(log.events, (std::vector<std::string>{"down", "drag", "up", "click"}));

    // Moving the mouse with no button held is no touch.
    mouse(SDL_MOUSEMOTION, 300, 300);
    frame();
    EXPECT_TRUE(touches().empty());
}

TEST_F(SdlInputTest, ClickOnAButtonRunsItsOperation) {
    open(960, 540);
    t.scene("S", R"({"objects": [
        {"name": "Boom", "components": [{"type": "ParticleEffect", "playOnAwake": false, "count": 8}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Fire", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
             "anchoredPosition": [100, 100], "sizeDelta": [200, 100]},
            {"type": "Image", "color": [1, 0, 0, 1]},
            {"type": "Button", "onClick": [{"target": "@Boom", "call": "ParticleEffect.Play"}]}]}]}]})");
    auto* boom = t.object("Boom").get<engine::ParticleEffect>();
    // The button covers reference (100..300, 100..200): window (50..150, 440..490).
    mouse(SDL_MOUSEBUTTONDOWN, 100, 470);
    // Press and release are queued together, as in a very quick click. The press is handled in the
    // first frame and the release in the next, so the world sees both.
    mouse(SDL_MOUSEBUTTONUP, 100, 470);
    frame();
    EXPECT_TRUE(boom->particles().empty());  // pressed; the click comes with the release
    frame();
    EXPECT_EQ(boom->particles().size(), 8u);
}

TEST_F(SdlInputTest, FingersAreSeparateTouchesAndTheirIdsComeBack) {
    open(1000, 540);  // bars of 20 pixels left and right
    t.scene("S", kPadScene);
    finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f);
    // The 20 pixel bar ends at 20 / 1000 of the window, so this finger touches the picture's left
    // edge: reference x 0, and y 1080 at the top.
    finger(SDL_FINGERDOWN, 99, 20 / 1000.0f, 0.0f);
    frame();
    // SDL's finger ids, here 77 and 99, are replaced by small ones starting at 1, since 0 belongs
    // to the mouse.
    EXPECT_EQ(touches(), (std::vector<Touch>{{1, TouchPhase::Began, Vec2{960, 540}}, {2, TouchPhase::Began, Vec2{0, 1080}}}));

    finger(SDL_FINGERUP, 77, 0.5f, 0.5f);
    // A lifted finger is still listed for one frame, as Ended, before it disappears.
    frame();
    ASSERT_EQ(touches().size(), 2u);
    EXPECT_EQ(touches()[0], (Touch{1, TouchPhase::Ended, Vec2{960, 540}}));
    EXPECT_EQ(touches()[1].phase, TouchPhase::Stationary);

    finger(SDL_FINGERDOWN, 55, 0.5f, 1.0f);
    frame();
    ASSERT_EQ(touches().size(), 2u);
    // Id 1 is free again and goes to the new finger, but the list keeps the order of arrival: the
    // finger still down stays first.
    EXPECT_EQ(touches()[1], (Touch{1, TouchPhase::Began, Vec2{960, 0}}));
}

TEST_F(SdlInputTest, MouseOnABarLandsOutsideTheScreen) {
    open(1000, 540);
    t.scene("S", kPadScene);
    mouse(SDL_MOUSEBUTTONDOWN, 10, 270);
    frame();
    ASSERT_EQ(touches().size(), 1u);
    // The position is not clamped: (10 - 20) * 2 = -20, so a press on a bar cannot hit anything at
    // the screen's edge.
    EXPECT_LT(touches()[0].screen.x, 0);
}

TEST_F(SdlInputTest, LosingTheFocusCancelsTheTouchesDown) {
    open(960, 540);
    t.scene("S", kPadScene);
    mouse(SDL_MOUSEBUTTONDOWN, 100, 100);
    finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
    frame();
    ASSERT_EQ(touches().size(), 2u);
    // Without the focus the window may never hear of the releases, so both mouse and finger
    // touches must end here as Canceled.
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    frame();
    ASSERT_EQ(touches().size(), 2u);
    EXPECT_EQ(touches()[0].phase, TouchPhase::Canceled);
    EXPECT_EQ(touches()[1].phase, TouchPhase::Canceled);
    // The button's late release is ignored.
    mouse(SDL_MOUSEBUTTONUP, 100, 100);
    frame();
    EXPECT_TRUE(touches().empty());
}

TEST_F(SdlInputTest, EscapeRunsTheBackHandlerAndTypingReachesTheFocusedField) {
    open(960, 540);
    t.scene("S", R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Name", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "InputField"}]}]}]})");
    int backs = 0;
    // The handler holds a reference to a local, so no frame may run it after this test's body has
    // ended.
    t.world.input().setBackHandler([&backs] { ++backs; });
    key(SDLK_ESCAPE);
    frame();
    EXPECT_EQ(backs, 1);

    auto* field = t.object("Canvas/Name").get<engine::InputField>();
    t.world.input().focus(field);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The event's text is a fixed buffer, so the size is passed to keep the copy inside it and
    // terminated.
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "たまご");
    ASSERT_EQ(SDL_PushEvent(&text), 1);
    // Text and Backspace are applied in queue order within one frame. Each kana takes three bytes
    // in UTF-8, and Backspace removes the whole character, not one byte.
    key(SDLK_BACKSPACE);
    frame();
    EXPECT_EQ(field->text(), "たま");
    SDL_Event editing{};
    editing.type = SDL_TEXTEDITING;
    std::snprintf(editing.edit.text, sizeof editing.edit.text, "%s", "ご");
    ASSERT_EQ(SDL_PushEvent(&editing), 1);
    frame();
    EXPECT_EQ(field->text(), "たま");
    // Text still being composed is kept apart from the field's text until the input method commits
    // it.
    EXPECT_EQ(field->composition(), "ご");
    // SDL's text input follows the world's focus through this call: it starts while a field is
    // focused and stops once none is. The frame() helper does not call it, so the test does so
    // after each change.
    input->syncTextEntry(t.world);
    EXPECT_TRUE(SDL_IsTextInputActive());
    t.world.input().focus(nullptr);
    input->syncTextEntry(t.world);
    EXPECT_FALSE(SDL_IsTextInputActive());
}

}  // namespace
