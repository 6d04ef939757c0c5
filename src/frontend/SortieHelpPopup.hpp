#pragma once
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace game {

class AudioSeManager;

// The two pages of the item select's help. Closing puts it back on its first page, so it opens
// there next time; hiding the popup itself is the close button's other binding.
class SortieHelpPopup : public engine::Component {
public:
    std::vector<engine::Handle> _TextBox;  // page 1, page 2

    void OnNextButton();
    void OnCloseButton();

    static void registerType();

private:
    void showPage(std::size_t page);

    engine::ComponentHandle<AudioSeManager> _AudioSeManager;
};

}  // namespace game
