#pragma once
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace game {

// A screen's popups and the one dimmed background they share. Buttons open and close popups by
// index (onPopup03, offPopup00, offPopup02Only, …); screens call open/close from code. The
// background is not counted: closing any popup with its plain operation hides it, so a screen
// that switches popups closes the first with the "Only" form or reopens the next after it.
class PopupHedeManager : public engine::Component {
public:
    static constexpr int kIndices = 11;  // 0…10
    static constexpr float kPopSeconds = 0.18f;

    std::vector<engine::Handle> _Popup;
    engine::Handle _UIBackGround;

    // Popup and background shown; the popup springs up from a slightly smaller size.
    void open(int index);
    // Popup and background hidden.
    void close(int index);
    // Popup hidden, background left as it is.
    void closeOnly(int index);
    void onOnlyUIBackGround();
    void offOnlyUIBackGround();

    // What is wrong with using this index on this screen (empty when it is one of its popups).
    std::string indexProblem(int index) const;

    // Makes the component and its operations known to content, each operation checked at load
    // against the screen's popup list.
    static void registerType();

private:
    engine::GameObject* popup(int index) const;
    void setBackground(bool shown);
};

}  // namespace game
