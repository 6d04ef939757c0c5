/*
 * Turns raw input reports into one consistent set of touches and text edits per frame. Pointer
 * events wait in a queue per pointer, and edits in one shared list, until publish() takes them. It
 * first advances each pointer by at most one touch, then dispatches the touches to the interface,
 * then applies the edits to the focused field. The back key bypasses the queues and runs its
 * handler at once.
 */
#include "platform/engine/Input.hpp"

#include <algorithm>

#include "platform/engine/World.hpp"
#include "platform/engine/ui/InputField.hpp"

namespace engine {

void Input::observe(const RawEvent& e) const {
    if (observer_) observer_(e);
}

// Goes through the same functions as live input, so the observer sees these events as well.
void Input::report(const RawEvent& e) {
    switch (e.kind) {
        case RawKind::Down:
        case RawKind::Move:
        case RawKind::Up:
        case RawKind::Cancel: return queue(e.id, e.kind, e.screen);
        case RawKind::Type: return typeText(e.text);
        case RawKind::Compose: return composeText(e.text);
        case RawKind::Erase: return eraseText();
        case RawKind::Submit: return submitText();
        case RawKind::Back: return pressBack();
    }
}

void Input::queue(int id, RawKind kind, Vec2 screen) {
    observe({id, kind, screen, {}});
    auto it = std::find_if(pointers_.begin(), pointers_.end(), [id](const Pointer& p) { return p.id == id; });
    if (it == pointers_.end()) {
        // Even a stray move or release makes an entry here; advance() discards its events and
        // publish() then removes it.
        pointers_.push_back({id, false, {}, {}});
        it = pointers_.end() - 1;
    }
    it->pending.push_back({kind, screen});
}

void Input::pointerDown(int id, Vec2 screen) { queue(id, RawKind::Down, screen); }
void Input::pointerMove(int id, Vec2 screen) { queue(id, RawKind::Move, screen); }
void Input::pointerUp(int id, Vec2 screen) { queue(id, RawKind::Up, screen); }
// The position is a placeholder, as advance() ignores it for a cancel.
void Input::pointerCancel(int id) { queue(id, RawKind::Cancel, {}); }

void Input::tap(Vec2 screen, int id) {
    pointerDown(id, screen);
    pointerUp(id, screen);
}

void Input::pressBack() {
    observe({0, RawKind::Back, {}, {}});
    if (back_) back_();
}

void Input::edit(RawKind kind, std::string text) {
    // The observer gets a copy, because the text is moved into the queue afterwards.
    observe({0, kind, {}, text});
    edits_.push_back({kind, std::move(text)});
}

void Input::typeText(std::string utf8) { edit(RawKind::Type, std::move(utf8)); }
void Input::composeText(std::string utf8) { edit(RawKind::Compose, std::move(utf8)); }
void Input::eraseText() { edit(RawKind::Erase, {}); }
void Input::submitText() { edit(RawKind::Submit, {}); }

// Takes from the queue only what one frame may show. Down, Move, Move, Up gives Began in the first
// frame and Ended at the release position in the second, with both moves absorbed. A following
// Down stays queued and begins a touch in the third.
std::optional<Touch> Input::advance(Pointer& p) {
    auto& events = p.pending;
    if (!p.held) {
        // Only a press starts a touch; a stray move or release of a pointer that is up means nothing.
        while (!events.empty() && events.front().kind != RawKind::Down) events.pop_front();
        if (events.empty()) return std::nullopt;
        p.held = true;
        p.screen = events.front().screen;
        events.pop_front();
        return Touch{p.id, TouchPhase::Began, p.screen};
    }
    // A press stays published for at least one frame; moves fold into one, an end stops the frame.
    Vec2 at = p.screen;
    while (!events.empty()) {
        const PendingMove e = events.front();
        events.pop_front();
        if (e.kind == RawKind::Up || e.kind == RawKind::Cancel) {
            p.held = false;
            // A cancel keeps the last published position, dropping any moves read just before it.
            if (e.kind == RawKind::Up) p.screen = e.screen;
            return Touch{p.id, e.kind == RawKind::Up ? TouchPhase::Ended : TouchPhase::Canceled, p.screen};
        }
        at = e.screen;  // a second press while held is only a position
    }
    // Compared with the last published position, so moving away and back within one frame counts
    // as Stationary.
    const bool moved = !(at == p.screen);
    p.screen = at;
    return Touch{p.id, moved ? TouchPhase::Moved : TouchPhase::Stationary, p.screen};
}

void Input::takeSubmitted() {
    touches_ = std::move(*submitted_);
    submitted_.reset();
    // Raw events still waiting are dropped with the pointers. Touches that have not ended become
    // held pointers, so the next frame continues them instead of waiting for a press.
    pointers_.clear();
    for (const Touch& t : touches_)
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled)
            pointers_.push_back({t.id, true, t.screen, {}});
}

void Input::publish(World& world) {
    if (submitted_) {
        takeSubmitted();
    } else {
        touches_.clear();
        for (Pointer& p : pointers_)
            if (auto t = advance(p)) touches_.push_back(*t);
        // A pointer that has just ended stays if more events wait, such as the press of a quick
        // second tap.
        std::erase_if(pointers_, [](const Pointer& p) { return !p.held && p.pending.empty(); });
    }
    // Dispatch comes before the edits, so a focus change made during it already decides where this
    // frame's text goes.
    dispatcher_.dispatch(world, touches_);
    applyEdits();
}

const Touch* Input::touch(int id) const {
    for (const Touch& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

InputField* Input::focusedField() const { return focus_.get(); }

void Input::focus(InputField* field) {
    InputField* old = focus_.get();
    if (old == field) return;
    // Switched before endEdit runs, so code called from there already sees the new focus.
    focus_ = field ? ComponentHandle<InputField>(field->gameObject().handle(), field) : ComponentHandle<InputField>{};
    if (old) old->endEdit();
}

void Input::applyEdits() {
    // The list is emptied first, so edits reported while these are applied wait for the next
    // publish.
    const auto edits = std::move(edits_);
    edits_.clear();
    for (const Edit& e : edits) {
        // Looked up again for each edit, since a submit clears the focus and later text in the
        // same batch must not reach the old field.
        InputField* field = focus_.get();
        if (!field) continue;  // typing with nothing focused goes nowhere
        switch (e.kind) {
            case RawKind::Type: field->insert(e.text); break;
            case RawKind::Compose: field->setComposition(e.text); break;
            case RawKind::Erase: field->eraseBackward(); break;
            case RawKind::Submit: focus(nullptr); break;
            default: break;  // only edits are queued here
        }
    }
}

}  // namespace engine
