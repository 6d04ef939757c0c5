#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"
#include "state/SortieRecord.hpp"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

class AudioBgmManager;
class AudioSeManager;
class PopupHedeManager;

// The item select popup of the stage select and result screens: one equipment item (1…3) and one
// special item (4…6) for the coming sortie, chosen among the items held. The sortie writes the
// new counts and the stage's play count to the backend first and takes the items from the device
// only once the backend has them; if the backend cannot be reached the failure popup offers a
// retry or a sortie with nothing taken.
class ItemSelect : public engine::Component {
public:
    static constexpr int kItems = 6;
    static constexpr int kShownCountLimit = 1000;
    static constexpr int kItemPopup = 0;
    static constexpr int kNotHeldPopup = 3;

    std::vector<engine::ComponentHandle<engine::Image>> _ItemBtn;
    std::vector<engine::ComponentHandle<engine::Text>> _ItemText;
    std::vector<engine::ComponentHandle<engine::Button>> _ItemBtnStatus;
    std::vector<engine::Handle> _IconMask;
    std::vector<engine::ComponentHandle<engine::Image>> _CheckItem;
    std::vector<engine::ComponentHandle<engine::Text>> _CheckItemText;
    std::vector<engine::SpriteRef> _CheckIcon;
    engine::Handle _LoadingOverLay;
    engine::Handle _FailureRequestPopup;
    engine::Handle _UIBackGround;
    engine::Handle HelpPop01;
    engine::Handle HelpPop02;
    engine::ComponentHandle<PopupHedeManager> _PopupHedeManager;
    float _TransitionTime = 0.25f;

    // Equipment item: 0 none, 1, 2 or 3.
    static inline std::int32_t& _Sortie_01 = SortieRecord::current().equipmentItem;
    // Special item: 0 none, 4, 5 or 6.
    static inline std::int32_t& _Sortie_02 = SortieRecord::current().specialItem;
    static std::int32_t SelectItem01() { return _Sortie_01; }
    static void SelectItem01(std::int32_t v) { _Sortie_01 = v; }
    static std::int32_t SelectItem02() { return _Sortie_02; }
    static void SelectItem02(std::int32_t v) { _Sortie_02 = v; }

    void start() override;

    void ItemSelect00();
    void ItemSelect01();
    void ItemSelect02();
    void ItemSelect03();
    void ItemSelect04();
    void ItemSelect05();
    void SortieItemSelect(std::int32_t id);
    void SpecialItemSelect(std::int32_t id);
    void ItemPossession();
    void onPlaySortieCheck();
    void onStagePlayBotton();
    // The failure popup's way on: the sortie starts with nothing taken or counted.
    void onSortieWithoutSaving();
    void EnableHelpPop();

    // "×007" for 7 held, "999+" from 1000 on.
    static std::string countText(std::int32_t held);
    // The confirmation popup's line for an item id (0: no item).
    static const char* confirmationText(std::int32_t id);

    static void registerType();

private:
    struct Slot {
        std::int32_t& choice;
        int firstId;
    };
    void choose(Slot slot, std::int32_t id);
    enum class Look { Held, Dimmed, Chosen };
    // A slot's plate for its state: a chosen one is red, with its count in white, which the
    // count's own brown would not stand out against.
    void show(int id, Look look);
    void serverUpdate();
    void requestFailed(const std::string& logLine, const std::string& report);
    engine::Routine gameStart();

    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;
    // The counts' colour as the scene gives it.
    engine::Color countInk_;
};

}  // namespace game
