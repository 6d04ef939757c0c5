#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Handle.hpp"
#include "services/ShopGoods.hpp"

namespace engine {
class Button;
class Image;
class PointerTrigger;
class Text;
}  // namespace engine

namespace game {

class AudioBgmManager;
class AudioSeManager;

// The shop: the six items and four costumes for points, the quantity and confirmation popups,
// wearing a bought costume. A purchase goes to the backend first and changes the device only
// once the backend took it; without a login in this run it stays on the device, marked so.
class ShopManager : public engine::Component {
public:
    static constexpr std::int32_t kMaxOrder = 99;

    // What is sold, in button order: items 1…6 and the costumes of slots 0…3.
    std::vector<ShopGoods> _Items;
    std::vector<ShopGoods> _Dressups;

    // [0] the item list, [1] the costume list; _SelectUI[2] and [3] their tab highlights.
    std::vector<engine::Handle> _ScrollPopup;
    std::vector<engine::Handle> _SelectUI;
    std::vector<engine::ComponentHandle<engine::Text>> _Name_Item;
    std::vector<engine::ComponentHandle<engine::Image>> _Icon_Item;
    // The count held under each item button.
    std::vector<engine::ComponentHandle<engine::Text>> _Held_Item;
    std::vector<engine::ComponentHandle<engine::Text>> _Name_Dressup;
    std::vector<engine::ComponentHandle<engine::Image>> _Icon_Dressup;
    std::vector<engine::Handle> _ExchangeBtn;
    std::vector<engine::Handle> _DressChangeBtn;
    std::vector<engine::Handle> _DefaultDressBtn;
    engine::Handle _ExchangeConfirmationPopup;
    engine::ComponentHandle<engine::Text> _Confirmation_TitleName;
    engine::ComponentHandle<engine::Image> _Confirmation_Icon;
    engine::ComponentHandle<engine::Text> _Confirmation_Value01;
    engine::ComponentHandle<engine::Text> _Confirmation_Value02;
    engine::ComponentHandle<engine::Button> _PurchasingBtnStatus;
    engine::Handle _ItemView;
    engine::ComponentHandle<engine::Text> _ItemViewText;
    // [0] one more, [1] one fewer; each carries a press-and-hold detector.
    std::vector<engine::ComponentHandle<engine::Button>> _ItemArrow;
    engine::ComponentHandle<engine::Text> _PossessionItem;
    engine::Handle _ExchangeResultPopup;
    engine::ComponentHandle<engine::Text> _ResultText;
    engine::Handle _FailureRequestPopup_Purchase;
    engine::Handle _FailurePurchaseText;
    engine::Handle _LoadingOverLay;
    engine::Handle _UIBackGround;
    engine::ComponentHandle<AudioSeManager> _AudioSeManager;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;

    std::int32_t _ItemID = 0;
    std::int32_t _ItemValue = 0;
    std::int32_t _AllOrders = 1;
    float delayTime = 0.5f;
    float repeatingTime = 0.05f;

    void start() override;

    void onShowItemSetWindow();
    void onShowDressUpSetWindow();
    void onExchangeItem001() { openItem(1); }
    void onExchangeItem002() { openItem(2); }
    void onExchangeItem003() { openItem(3); }
    void onExchangeItem004() { openItem(4); }
    void onExchangeItem005() { openItem(5); }
    void onExchangeItem006() { openItem(6); }
    void onExchangeDressup001() { openDressup(0); }
    void onExchangeDressup002() { openDressup(1); }
    void onExchangeDressup003() { openDressup(2); }
    void onExchangeDressup004() { openDressup(3); }
    void OnOrderRightButton();
    void OnOrderLeftButton();
    void OnOrderRepeatRightButton();
    void OnOrderRepeatLeftButton();
    void QuitOrderRepeating();
    void onExchangeApprovalButton();
    void onCloseConfirmationPopup();
    void onCloseResultPopup();
    void onCloseFailurePopup();
    void OnChangeDress01() { wear(2); }
    void OnChangeDress02() { wear(3); }
    void OnChangeDress03() { wear(4); }
    void OnChangeDress04() { wear(5); }
    void OnChangeDefaultDress() { wear(0); }

    bool repeating() const { return repeat_ != 0; }

private:
    enum class Order { Open, More, Fewer };

    void openItem(int n);
    void openDressup(int slot);
    void updatePopup(Order mode);
    void setDressupButtons();
    void showHeld();
    void wear(std::int32_t costume);
    engine::Routine repeatOrder(Order mode);
    void setDetector(std::size_t arrow, bool on);
    void buy(const ShopGoods& goods, bool item, std::int32_t quantity);
    void bought(const ShopGoods& goods, bool item, std::int32_t quantity, bool localOnly);
    void purchaseFailed(const std::string& report);
    void showResult(const std::string& text);
    void se(void (AudioSeManager::*sound)());

    engine::RoutineId repeat_ = 0;
};

}  // namespace game
