#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Call.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/ui/Selectable.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine {

// A one-line text entry. A click gives it the focus (typed text then goes to it); losing the
// focus or submitting ends the edit. It shows its text in textComponent, and the placeholder
// object only while the text is empty.
class InputField : public Selectable {
public:
    int characterLimit = 0;  // characters, not bytes; 0 = no limit
    ComponentHandle<Text> textComponent;
    Handle placeholder;
    std::vector<Call> onValueChanged;
    std::vector<Call> onEndEdit;

    const std::string& text() const { return text_; }
    // Cut to the character limit; calls the changed callbacks when it changes.
    void setText(const std::string& text);
    void setTextWithoutNotify(const std::string& text);
    void addValueChangedListener(std::function<void(const std::string&)> l) { changedListeners_.push_back(std::move(l)); }
    void addEndEditListener(std::function<void(const std::string&)> l) { endListeners_.push_back(std::move(l)); }

    bool focused() const;
    // Typing: appends what fits under the limit (line breaks dropped), erases the last character.
    void insert(std::string_view utf8);
    void eraseBackward();
    // The input method's unfinished characters: shown greyed after the text, not part of it.
    void setComposition(std::string_view utf8);
    const std::string& composition() const { return composition_; }
    // Runs the end-of-edit callbacks; the input calls it when the focus leaves.
    void endEdit();

    void start() override { refresh(); }
    void onDisable() override;
    void onPointerClick(const PointerEvent&) override;

private:
    void change(std::string text, bool notify);
    void refresh();

    std::string text_;
    std::string composition_;
    std::vector<std::function<void(const std::string&)>> changedListeners_;
    std::vector<std::function<void(const std::string&)>> endListeners_;
};

}  // namespace engine
