/*
 * Edits a single line of UTF-8 text and keeps the display in step with it. Typing, erasing and
 * setting all go through change, which cuts to the limit, refreshes the display and then tells the
 * listeners. The composition is kept apart and joins the text only on display. The focus is held
 * by the world's input, which this code asks and sets.
 */
#include "platform/engine/ui/InputField.hpp"

#include "platform/engine/Input.hpp"
#include "platform/engine/World.hpp"

namespace engine {

namespace {

// Bytes of the form 10xxxxxx continue a UTF-8 character, so counting the other bytes counts
// characters.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The first `limit` characters of s.
std::string_view firstCharacters(std::string_view s, std::size_t limit) {
    std::size_t seen = 0;
    // Cuts at the first byte of the character after the limit: with limit 2, "aéb" (4 bytes) is
    // cut at index 3 and leaves "aé".
    for (std::size_t i = 0; i < s.size(); ++i)
        if (!continuation(s[i]) && seen++ == limit) return s.substr(0, i);
    return s;
}

}  // namespace

void InputField::change(std::string text, bool notify) {
    if (characterLimit > 0) text = std::string(firstCharacters(text, static_cast<std::size_t>(characterLimit)));
    // Compared after the cut, so typing into a full field calls no listeners.
    if (text == text_) return;
    text_ = std::move(text);
    refresh();
    if (!notify) return;
    // Both lists are copied because a callback may add to them, which would invalidate the
    // iteration.
    const auto calls = onValueChanged;
    const auto listeners = changedListeners_;
    for (const Call& c : calls) c.invoke(world());
    for (const auto& l : listeners) l(text_);
}

void InputField::setText(const std::string& text) { change(text, true); }
void InputField::setTextWithoutNotify(const std::string& text) { change(text, false); }

void InputField::refresh() {
    if (Text* t = textComponent.get())
        t->setText(composition_.empty() ? text_ : text_ + "<color=#8c8c8c>" + composition_ + "</color>");
    if (GameObject* p = placeholder.get()) p->setActive(text_.empty() && composition_.empty());
}

void InputField::setComposition(std::string_view utf8) {
    if (composition_ == utf8) return;
    composition_ = std::string(utf8);
    refresh();
}

bool InputField::focused() const { return world().input().focusedField() == this; }

void InputField::insert(std::string_view utf8) {
    std::string typed;
    for (char c : utf8)
        if (c != '\n' && c != '\r') typed += c;
    composition_.clear();
    // The composition was just cleared, so the display needs a refresh even when nothing was
    // typed.
    if (typed.empty()) return refresh();
    change(text_ + typed, true);
}

void InputField::eraseBackward() {
    if (text_.empty()) return;
    std::size_t cut = text_.size() - 1;
    while (cut > 0 && continuation(text_[cut])) --cut;
    // cut now stands on the first byte of the last character, so a multi-byte character goes as a
    // whole.
    change(text_.substr(0, cut), true);
}

void InputField::endEdit() {
    setComposition("");
    const auto calls = onEndEdit;
    const auto listeners = endListeners_;
    for (const Call& c : calls) c.invoke(world());
    for (const auto& l : listeners) l(text_);
}

void InputField::onDisable() {
    Selectable::onDisable();
    if (focused()) world().input().focus(nullptr);
}

void InputField::onPointerClick(const PointerEvent&) {
    if (isInteractable()) world().input().focus(this);
}

}  // namespace engine
