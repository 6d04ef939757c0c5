#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Call.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/ui/Selectable.hpp"
#include "platform/engine/ui/Text.hpp"

namespace engine {

// A choice among text options. A click opens the list of options over everything else (rows the
// size of the control, below it, or above it when there is no room); a click on a row chooses it,
// a click anywhere else closes the list.
class Dropdown : public Selectable {
public:
    std::vector<std::string> options;
    ComponentHandle<Text> captionText;  // shows the chosen option
    std::vector<Call> onValueChanged;

    int value() const { return value_; }
    // Clamped to the options; calls the changed callbacks when it changes.
    void setValue(int v);
    void setValueWithoutNotify(int v);
    void addValueChangedListener(std::function<void(int)> l) { listeners_.push_back(std::move(l)); }

    bool expanded() const { return static_cast<bool>(list_); }
    void show();
    void hide();
    // A row of the open list was clicked (-1: outside the rows).
    void choose(int index);

    void start() override { change(value_, false); }
    void onDisable() override;
    void onDestroy() override { hide(); }
    void onPointerClick(const PointerEvent&) override;

private:
    void change(int v, bool notify);
    void refreshCaption();

    int value_ = 0;
    Handle list_;
    std::vector<std::function<void(int)>> listeners_;
};

}  // namespace engine
