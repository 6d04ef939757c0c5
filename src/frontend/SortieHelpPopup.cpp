/*
 * Switches the help between its text boxes: both button handlers go through showPage, which turns
 * on the box with the given index and turns off the others.
 */
#include "frontend/SortieHelpPopup.hpp"

#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/GameObject.hpp"

namespace game {

// An index past the end of the list matches no box, so every box would be hidden.
void SortieHelpPopup::showPage(std::size_t page) {
    for (std::size_t k = 0; k < _TextBox.size(); ++k)
        if (engine::GameObject* o = _TextBox[k].get()) o->setActive(k == page);
}

void SortieHelpPopup::OnNextButton() {
    if (AudioSeManager* se = soundManager(_AudioSeManager)) se->PlaySeUICommon();
    showPage(1);
}

void SortieHelpPopup::OnCloseButton() { showPage(0); }

void SortieHelpPopup::registerType() {
    engine::ComponentRegistry::instance()
        .add<SortieHelpPopup>("SortieHelpPopup")
        .field("_TextBox", &SortieHelpPopup::_TextBox)
        .op("OnNextButton", &SortieHelpPopup::OnNextButton)
        .op("OnCloseButton", &SortieHelpPopup::OnCloseButton);
}

}  // namespace game
