/*
 * Lets the player spend points on items, in quantity, or on single costumes. Opening a product
 * copies its name, icon and price into one confirmation popup, which updatePopup redraws whenever
 * a tap or a held arrow changes the quantity. Approval looks the product up again by the title on
 * display and hands it to buy, which waits for the backend's answer or, without a login, goes
 * straight on to bought. Points and goods in the save change only in bought, and the counts or
 * costume buttons are then redrawn from the save.
 */
#include "services/ShopManager.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/AudioSeManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "frontend/RequestPopups.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/PointerTrigger.hpp"
#include "platform/engine/ui/Text.hpp"
#include "platform/services/Analytics.hpp"
#include "platform/services/backend/Backend.hpp"
#include "state/NumberText.hpp"
#include "state/PointsText.hpp"
#include "state/SaveData.hpp"

namespace game {
namespace {

const engine::Color kWhite{1, 1, 1, 1};
const engine::Color kRed{1, 0.25f, 0.3f, 1};

void setText(const engine::ComponentHandle<engine::Text>& text, const std::string& value) {
    if (engine::Text* t = text.get()) t->setText(value);
}

template <class T>
T* at(const std::vector<engine::ComponentHandle<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

void showAt(const std::vector<engine::Handle>& list, std::size_t i, bool on) {
    if (i < list.size()) RequestPopups::show(list[i], on);
}

}  // namespace

void ShopManager::start() {
    if (AudioBgmManager* music = musicManager(_AudioBgmManager)) music->PlayOutShopBgm();
    showAt(_ScrollPopup, 0, true);
    showAt(_ScrollPopup, 1, false);
    showAt(_SelectUI, 2, true);
    showAt(_SelectUI, 3, false);
    setDressupButtons();
    showHeld();
}

void ShopManager::onShowItemSetWindow() {
    se(&AudioSeManager::PlaySeUICursor);
    showAt(_ScrollPopup, 0, true);
    showAt(_ScrollPopup, 1, false);
    showAt(_SelectUI, 2, true);
    showAt(_SelectUI, 3, false);
}

void ShopManager::onShowDressUpSetWindow() {
    se(&AudioSeManager::PlaySeUICursor);
    showAt(_ScrollPopup, 0, false);
    showAt(_ScrollPopup, 1, true);
    showAt(_SelectUI, 2, false);
    showAt(_SelectUI, 3, true);
}

void ShopManager::showHeld() {
    const SaveData save = SaveData::of(world());
    for (std::size_t i = 0; i < _Held_Item.size(); ++i) setText(_Held_Item[i], PointsText::count(save.itemCount(static_cast<int>(i) + 1).get()));
}

void ShopManager::openItem(int n) {
    // Item numbers start at 1 and list positions at 0. A number of 0 would become -1 and wrap to
    // the largest size_t, so the single bounds test below refuses it as well.
    const auto i = static_cast<std::size_t>(n - 1);
    if (i >= _Items.size()) return;
    se(&AudioSeManager::PlaySeUICommon);
    RequestPopups::show(_ItemView, true);
    if (engine::Text* name = at(_Name_Item, i)) setText(_Confirmation_TitleName, name->text());
    if (engine::Image* icon = at(_Icon_Item, i))
        if (engine::Image* shown = _Confirmation_Icon.get()) shown->sprite = icon->sprite;
    _ItemID = n;
    _ItemValue = _Items[i].price;
    // Every opening may hold the arrows again, whatever a hold ended on before.
    setDetector(0, true);
    setDetector(1, true);
    updatePopup(Order::Open);
    setText(_PossessionItem, PointsText::count(SaveData::of(world()).itemCount(n).get()));
}

void ShopManager::openDressup(int slot) {
    const auto k = static_cast<std::size_t>(slot);
    if (k >= _Dressups.size()) return;
    se(&AudioSeManager::PlaySeUICommon);
    // Costumes are bought singly, so the quantity view is hidden. Order::Open still resets
    // _AllOrders to 1, which keeps a quantity left over from an item out of the costume's price.
    RequestPopups::show(_ItemView, false);
    if (engine::Text* name = at(_Name_Dressup, k)) setText(_Confirmation_TitleName, name->text());
    if (engine::Image* icon = at(_Icon_Dressup, k))
        if (engine::Image* shown = _Confirmation_Icon.get()) shown->sprite = icon->sprite;
    _ItemID = _Dressups[k].id;
    _ItemValue = _Dressups[k].price;
    updatePopup(Order::Open);
}

// Changes the quantity by at most one, then redraws everything that depends on it, so opening,
// tapping and holding share the same limits. A quantity outside 1 to kMaxOrder is left untouched,
// and the arrows with it.
void ShopManager::updatePopup(Order mode) {
    engine::Button* more = at(_ItemArrow, 0);
    engine::Button* fewer = at(_ItemArrow, 1);
    if (_AllOrders >= 1 && _AllOrders <= kMaxOrder) {
        // Both arrows are enabled first and the one at a limit is switched off afterwards, so
        // leaving a limit frees its arrow: going from 99 to 98 enables the first arrow again, and
        // reaching 1 disables the second.
        if (more) more->interactable = true;
        if (fewer) fewer->interactable = true;
        // A hold that starts on a bound arrow must not step past it.
        if (mode == Order::Open) _AllOrders = 1;
        else if (mode == Order::More && _AllOrders < kMaxOrder) ++_AllOrders;
        else if (mode == Order::Fewer && _AllOrders > 1) --_AllOrders;
        if (_AllOrders == 1 && fewer) fewer->interactable = false;
        if (_AllOrders == kMaxOrder && more) more->interactable = false;
    }
    setText(_ItemViewText, NumberText::zeroPadded(_AllOrders, 2));
    const std::int64_t held = SaveData::of(world()).possessionPoints().get();
    // The product is taken in 64 bits, since a price times 99 can exceed 32. With 1000 points and
    // a price of 300, three pieces leave 100; four leave -200, which turns the figure red and
    // disables the purchase button.
    const std::int64_t after = held - static_cast<std::int64_t>(_ItemValue) * _AllOrders;
    if (engine::Button* confirm = _PurchasingBtnStatus.get()) confirm->interactable = after >= 0;
    if (engine::Text* t = _Confirmation_Value02.get()) t->color = after < 0 ? kRed : kWhite;
    RequestPopups::show(_UIBackGround, true);
    RequestPopups::show(_ExchangeConfirmationPopup, true);
    setText(_Confirmation_Value01, PointsText::points(held));
    setText(_Confirmation_Value02, PointsText::points(after));
}

void ShopManager::OnOrderRightButton() { updatePopup(Order::More); }
void ShopManager::OnOrderLeftButton() { updatePopup(Order::Fewer); }

void ShopManager::OnOrderRepeatRightButton() {
    // A hold already running is stopped first, otherwise two routines would step the quantity at
    // once and only the newer could be stopped through repeat_.
    QuitOrderRepeating();
    repeat_ = startRoutine(repeatOrder(Order::More));
}

void ShopManager::OnOrderRepeatLeftButton() {
    QuitOrderRepeating();
    repeat_ = startRoutine(repeatOrder(Order::Fewer));
}

void ShopManager::QuitOrderRepeating() {
    if (repeat_) stopRoutine(repeat_);
    repeat_ = 0;
}

void ShopManager::setDetector(std::size_t arrow, bool on) {
    if (engine::Button* b = at(_ItemArrow, arrow))
        if (auto* hold = b->get<engine::PointerTrigger>()) hold->setEnabled(on);
}

engine::Routine ShopManager::repeatOrder(Order mode) {
    co_await engine::seconds(delayTime);
    while (true) {
        co_await engine::seconds(repeatingTime);
        updatePopup(mode);
        se(&AudioSeManager::PlaySeUICursor);
        const bool top = _AllOrders >= kMaxOrder;
        const bool bottom = _AllOrders <= 1;
        if (top || bottom) {
            const std::size_t stopped = top ? 0 : 1;
            if (engine::Button* b = at(_ItemArrow, stopped)) b->interactable = false;
            setDetector(stopped, false);
            // The routine is ending by itself, so its id is cleared here; repeating() then turns
            // false and a later QuitOrderRepeating has nothing to stop.
            repeat_ = 0;
            co_return;
        }
        for (std::size_t a = 0; a < 2; ++a) {
            if (engine::Button* b = at(_ItemArrow, a)) b->interactable = true;
            setDetector(a, true);
        }
    }
}

void ShopManager::onExchangeApprovalButton() {
    const std::int64_t after =
        static_cast<std::int64_t>(SaveData::of(world()).possessionPoints().get()) - static_cast<std::int64_t>(_ItemValue) * _AllOrders;
    if (after < 0) {
        se(&AudioSeManager::PlaySeUIBeep);
        showResult("ptが不足しています");
        RequestPopups::show(_FailurePurchaseText, false);
        RequestPopups::show(_ExchangeConfirmationPopup, false);
        RequestPopups::show(_LoadingOverLay, false);
        return;
    }
    RequestPopups::show(_LoadingOverLay, true);
    // The displayed title is the lookup key and items are searched before costumes, so a title
    // must be unique across both lists; a costume sharing an item's title would be bought as the
    // item.
    const std::string title = _Confirmation_TitleName ? _Confirmation_TitleName->text() : std::string();
    for (const ShopGoods& goods : _Items)
        if (goods.title == title) return buy(goods, true, _AllOrders);
    for (const ShopGoods& goods : _Dressups)
        if (goods.title == title) return buy(goods, false, 1);
    // A title the catalogue does not know is a scene fault; the player keeps a usable screen.
    RequestPopups::show(_LoadingOverLay, false);
    engine::Log::error("ショップ: 「" + title + "」は商品にありません");
}

void ShopManager::buy(const ShopGoods& goods, bool item, std::int32_t quantity) {
    auto* analytics = world().service<services::Analytics>();
    if (item) {
        engine::Log::info("アイテム購入処理を開始・・・");
        if (analytics)
            for (std::int32_t i = 0; i < quantity; ++i) analytics->customEvent("item_purchase", {{"item_id", goods.id}});
    } else {
        engine::Log::info("着せ替え購入処理を開始・・・");
        if (analytics) analytics->customEvent("dressup_purchase", {{"dressup_id", goods.id}});
    }
    auto* backend = world().service<services::Backend>();
    if (!backend || !backend->isLoggedIn()) {
        bought(goods, item, quantity, true);
        return;
    }
    const SaveData save = SaveData::of(world());
    const std::int64_t cost = static_cast<std::int64_t>(goods.price) * quantity;
    // The backend receives new totals, not differences. With 1000 points, two pieces at 300 and 4
    // already held, it is sent "400" for the points and "6" for the item. The id is padded to two
    // digits in the key, such as 01 for item 1.
    services::UserData data{{"ptの所持数", std::to_string(save.possessionPoints().get() - cost)}};
    if (item) data["装備アイテム_" + NumberText::zeroPadded(goods.id, 2)] = std::to_string(save.itemCount(goods.id).get() + std::int64_t{quantity});
    else data["着せ替え衣装_" + NumberText::zeroPadded(goods.id, 2)] = "1";
    engine::Handle self = gameObject().handle();
    // The reply may come after this object is gone, so the handle is tested before anything is
    // reached through this. The goods are captured by value because the reply may outlive the
    // reference passed in.
    backend->writeUserData(
        data,
        [this, self, goods, item, quantity] {
            if (self) bought(goods, item, quantity, false);
        },
        [this, self](const services::BackendError& e) {
            if (self) purchaseFailed(e.report());
        });
}

void ShopManager::bought(const ShopGoods& goods, bool item, std::int32_t quantity, bool localOnly) {
    const SaveData save = SaveData::of(world());
    // The 64-bit cost is capped at INT32_MAX before narrowing, so the cast cannot wrap into a
    // negative cost, which would add points instead of taking them.
    save.possessionPoints().add(-static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{goods.price} * quantity, INT32_MAX)));
    if (item) save.itemCount(goods.id).add(quantity);
    else save.dressupOwned(goods.id).set(1);
    if (!localOnly) se(&AudioSeManager::PlaySeUIEnable);
    RequestPopups::show(_FailurePurchaseText, localOnly);
    RequestPopups::show(_LoadingOverLay, false);
    RequestPopups::show(_ExchangeConfirmationPopup, false);
    showResult("購入が完了しました");
    const std::string local = localOnly ? "（ローカルモード）" : "";
    if (item) {
        engine::Log::info("アイテムID[" + std::to_string(goods.id) + "]を" + std::to_string(quantity) + "つ購入が成功しました" + local);
        showHeld();
    } else {
        engine::Log::info("着せ替えID[" + std::to_string(goods.id) + "]の購入が成功しました" + local);
        setDressupButtons();
    }
}

// The save is not written before the backend's answer, so a failure has nothing to undo.
void ShopManager::purchaseFailed(const std::string& report) {
    se(&AudioSeManager::PlaySeUIBeep);
    RequestPopups::show(_LoadingOverLay, false);
    RequestPopups::show(_UIBackGround, true);
    RequestPopups::show(_FailureRequestPopup_Purchase, true);
    RequestPopups::show(_ExchangeConfirmationPopup, false);
    engine::Log::error("サーバーとの通信に失敗しました\n" + report);
}

void ShopManager::showResult(const std::string& text) {
    setText(_ResultText, text);
    RequestPopups::show(_UIBackGround, true);
    RequestPopups::show(_ExchangeResultPopup, true);
}

void ShopManager::onCloseConfirmationPopup() {
    // A hold still running would call updatePopup again, which shows the background and the
    // confirmation popup, and so reopen what is closed here.
    QuitOrderRepeating();
    RequestPopups::show(_UIBackGround, false);
    RequestPopups::show(_ExchangeConfirmationPopup, false);
}

void ShopManager::onCloseResultPopup() {
    RequestPopups::show(_UIBackGround, false);
    RequestPopups::show(_ExchangeResultPopup, false);
}

void ShopManager::onCloseFailurePopup() {
    RequestPopups::show(_UIBackGround, false);
    RequestPopups::show(_FailureRequestPopup_Purchase, false);
}

void ShopManager::setDressupButtons() {
    const SaveData save = SaveData::of(world());
    const std::int32_t worn = save.activeDressup().get();
    // Slot k stands for costume k + 2, the same numbers the wear buttons pass (2 to 5). One of the
    // three buttons shows per slot: exchange if not owned, change if owned but not worn, default
    // if worn. After wear(0) no slot matches, so each owned costume offers the change.
    for (std::size_t k = 0; k < 4; ++k) {
        const auto costume = static_cast<std::int32_t>(k) + 2;
        const bool owned = save.dressupOwned(costume).get() == 1;
        showAt(_ExchangeBtn, k, !owned);
        showAt(_DressChangeBtn, k, owned && worn != costume);
        showAt(_DefaultDressBtn, k, owned && worn == costume);
    }
}

void ShopManager::wear(std::int32_t costume) {
    SaveData::of(world()).activeDressup().set(costume);
    setDressupButtons();
}

void ShopManager::se(void (AudioSeManager::*sound)()) {
    if (AudioSeManager* s = soundManager(_AudioSeManager)) (s->*sound)();
}

}  // namespace game
