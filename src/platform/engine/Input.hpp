#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Handle.hpp"
#include "platform/engine/InputAxes.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/Touch.hpp"
#include "platform/engine/ui/PointerDispatcher.hpp"

namespace engine {

class InputField;
class World;

// This frame's touches, the pointer events they make on the interface, the focused text field
// and the named axes.
//
// The platform reports raw pointer events as they happen (the window: the mouse as pointer 0 and
// each finger by its id; a scenario: its taps, presses and releases). publish() turns them into
// one frame's touches: a press is Began in the frame it is published and its release is Ended in
// a later frame, so nothing that happened between two frames is lost; a held pointer that did not
// move is Stationary. publish() then sends press, drag, release and click to the interface.
class Input {
public:
    enum class RawKind { Down, Move, Up, Cancel, Type, Compose, Erase, Submit, Back };
    // One raw event as the platform reported it (what a replay records and plays back): a
    // pointer pressed, moved, lifted or lost, text typed or being composed, a key that erases or
    // submits, or the back key.
    struct RawEvent {
        int id = 0;  // the pointer's
        RawKind kind = RawKind::Down;
        Vec2 screen{};     // the pointer's
        std::string text;  // typed or composed
    };
    // Takes the event as if the platform reported it now.
    void report(const RawEvent& e);
    // Sees every raw event as it is reported.
    void setObserver(std::function<void(const RawEvent&)> observer) { observer_ = std::move(observer); }
    void pointerDown(int id, Vec2 screen);
    void pointerMove(int id, Vec2 screen);
    void pointerUp(int id, Vec2 screen);
    void pointerCancel(int id);
    // The back key (Escape, a phone's back): runs the back handler at once.
    void pressBack();
    void setBackHandler(std::function<void()> handler) { back_ = std::move(handler); }
    // Press and release at once: Began next frame, Ended the frame after.
    void tap(Vec2 screen, int id = 0);
    // Exactly these touches in the next frame, in place of the raw events (tests, tools); the
    // pointers left held go on from there.
    void submit(const std::vector<Touch>& touches) { submitted_ = touches; }

    // Text typed while an input field has the focus, applied when the frame publishes.
    void typeText(std::string utf8);
    // What an input method is still composing, shown after the text until it is typed or dropped
    // (empty ends the composition).
    void composeText(std::string utf8);
    void eraseText();
    void submitText();

    // Step 2 of the frame: publishes the touches, dispatches pointer events, applies typed text.
    void publish(World& world);

    const std::vector<Touch>& touches() const { return touches_; }
    const Touch* touch(int id) const;
    InputAxes& axes() { return axes_; }
    const InputAxes& axes() const { return axes_; }

    // The input field that receives typed text; changing it ends the old field's edit.
    InputField* focusedField() const;
    void focus(InputField* field);

private:
    struct PendingMove {
        RawKind kind;
        Vec2 screen;
    };
    struct Pointer {
        int id = 0;
        bool held = false;  // its Began was published and its end was not
        Vec2 screen{};      // position last published
        std::deque<PendingMove> pending;
    };
    struct Edit {
        RawKind kind;  // Type, Compose, Erase or Submit
        std::string text;
    };

    void queue(int id, RawKind kind, Vec2 screen);
    void edit(RawKind kind, std::string text);
    void observe(const RawEvent& e) const;
    void takeSubmitted();
    // The touch a pointer makes this frame, if any.
    std::optional<Touch> advance(Pointer& p);
    void applyEdits();

    std::vector<Pointer> pointers_;  // in the order they first went down
    std::optional<std::vector<Touch>> submitted_;
    std::vector<Touch> touches_;
    std::vector<Edit> edits_;
    ComponentHandle<InputField> focus_;
    PointerDispatcher dispatcher_;
    InputAxes axes_;
    std::function<void(const RawEvent&)> observer_;
    std::function<void()> back_;
};

}  // namespace engine
