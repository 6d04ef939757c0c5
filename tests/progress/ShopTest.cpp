/*
 * Plays the shop scene from the outside: the tests fill the device store, load the scene, press
 * its buttons and then read back store, texts, backend requests and analytics events. A purchase
 * goes from an item through the confirmation popup to the backend, and the store changes only
 * after the backend has accepted, or directly when nobody is logged in. Rewarded videos follow a
 * daily allowance that is renewed on loading the scene, so stored values and the calendar must be
 * set before open().
 */
#include <gtest/gtest.h>

#include "ProgressWorld.hpp"
#include "platform/engine/ui/PointerTrigger.hpp"
#include "services/ShopAdsReword.hpp"
#include "services/ShopManager.hpp"
#include "state/LocalCalendar.hpp"

using game::ShopManager;
using progress_tests::ProgressWorld;

namespace {

const std::string kConfirm = "Canvas/ExchangeConfirmationPopup/";
const std::string kMore = kConfirm + "ItemView/MoreArrow";
const std::string kFewer = kConfirm + "ItemView/LessArrow";

// A calendar that stands still on a day chosen by the test, so the daily allowance does not depend
// on the clock of the machine.
class Today : public game::LocalCalendar {
public:
    std::int32_t day = dateNumber(2026, 12, 25);
    std::int32_t today() const override { return day; }
};

class ShopTest : public ::testing::Test {
protected:
    // Declared before w and therefore destroyed after it, because the world is given the address
    // of this object.
    Today today;
    ProgressWorld w;

    void SetUp() override { w.world.provide<game::LocalCalendar>(&today); }
    // Looked up on each call rather than kept, since open() can load the scene again within one
    // test.
    ShopManager& shop() { return w.component<ShopManager>("ShopManager"); }
    void open() { w.load("ShopScene"); }
    bool usable(const std::string& path) { return w.component<engine::Button>(path).isInteractable(); }
    int itemEvents() {
        int n = 0;
        for (const auto& e : w.analytics.events()) n += e.event == "item_purchase";
        return n;
    }
};

// One unit costs 300 points. The count starts at 1 and two presses make it 3, so 3 * 300 uses up
// the 900 points, and the 2 units held become 5.
TEST_F(ShopTest, ExactlyEnoughPointsBuyAndLeaveZero) {
    w.store.setInt("POSSESSION_PT", 900);
    w.store.setInt("EQUIPMENT_ID_01", 2);
    open();
    w.click("Canvas/ItemList/Item1");
    EXPECT_TRUE(w.shown("Canvas/ExchangeConfirmationPopup"));
    EXPECT_EQ(w.text(kConfirm + "TitleName"), "しょうゆ");
    EXPECT_EQ(w.text(kConfirm + "ItemView/Held"), "×002");
    w.click(kMore);
    w.click(kMore);
    EXPECT_EQ(w.text(kConfirm + "ItemView/CountBox/Count"), "03");
    EXPECT_EQ(w.text(kConfirm + "Value02Box/Value02"), "0");
    EXPECT_TRUE(usable(kConfirm + "ConfirmButton"));
    // No frame is requested between this click and the next two checks, which catches the purchase
    // while its answer is still outstanding.
    w.component<engine::Button>(kConfirm + "ConfirmButton").click();
    EXPECT_TRUE(w.shown("Canvas/LoadingOverLay")) << "waiting for the backend";
    EXPECT_EQ(w.store.getInt("POSSESSION_PT"), 900) << "nothing changes before the backend took it";
    w.frames(2);
    EXPECT_EQ(w.store.getInt("POSSESSION_PT"), 0);
    EXPECT_EQ(w.store.getInt("EQUIPMENT_ID_01"), 5);
    ASSERT_EQ(w.requests("writeUserData").size(), 1u);
    // The request carries the new totals as strings, not the differences: 0 points left and 5
    // units held. The extra parentheses keep the commas inside the braces from splitting the macro
    // argument.
    EXPECT_EQ(w.requests("writeUserData")[0]["data"], (nlohmann::json{{"ptの所持数", "0"}, {"装備アイテム_01", "5"}}));
    EXPECT_EQ(itemEvents(), 3) << "one event per unit bought";
    EXPECT_TRUE(w.shown("Canvas/ExchangeResultPopup"));
    EXPECT_FALSE(w.shown("Canvas/ExchangeResultPopup/LocalNote"));
    EXPECT_FALSE(w.shown("Canvas/LoadingOverLay"));
    EXPECT_FALSE(w.shown("Canvas/ExchangeConfirmationPopup"));
    EXPECT_EQ(w.text("Canvas/ExchangeResultPopup/Panel/Message"), "購入が完了しました");
    EXPECT_EQ(w.text("Canvas/ItemList/Item1/Held"), "×005");
    EXPECT_TRUE(w.logged("アイテムID[1]を3つ購入が成功しました"));
    w.click("Canvas/ExchangeResultPopup/OkButton");
    EXPECT_FALSE(w.shown("Canvas/UIBackGround"));
}

TEST_F(ShopTest, TooFewPointsAreRefusedBeforeAnythingIsSent) {
    w.store.setInt("POSSESSION_PT", 299);
    open();
    w.click("Canvas/ItemList/Item4");
    EXPECT_FALSE(usable(kConfirm + "ConfirmButton"));
    // The preview is not held at zero: 299 - 300 is shown as -1.
    EXPECT_EQ(w.text(kConfirm + "Value02Box/Value02"), "-1");
    // Calling the handler goes around the disabled button, so this passes only if the handler
    // checks the balance itself.
    shop().onExchangeApprovalButton();  // as if the button were pressed anyway
    w.frames(2);
    EXPECT_EQ(w.text("Canvas/ExchangeResultPopup/Panel/Message"), "ptが不足しています");
    EXPECT_TRUE(w.requests("writeUserData").empty());
    EXPECT_EQ(w.store.getInt("POSSESSION_PT"), 299);
    EXPECT_EQ(w.count("SE_UI_Beep"), 1);
}

TEST_F(ShopTest, TappingStopsAtNinetyNineAndAtOne) {
    w.store.setInt("POSSESSION_PT", 100000);
    open();
    w.click("Canvas/ItemList/Item2");
    EXPECT_FALSE(usable(kFewer));
    // From 1 to 99 takes 98 steps, so the last 22 of these calls must have no effect.
    for (int i = 0; i < 120; ++i) shop().OnOrderRightButton();
    EXPECT_EQ(shop()._AllOrders, 99);
    EXPECT_EQ(w.text(kConfirm + "ItemView/CountBox/Count"), "99");
    // The count text is checked right after the calls, but the state of the arrows only after a
    // frame.
    w.frames(1);
    EXPECT_FALSE(usable(kMore));
    EXPECT_TRUE(usable(kFewer));
    for (int i = 0; i < 120; ++i) shop().OnOrderLeftButton();
    EXPECT_EQ(shop()._AllOrders, 1);
    w.frames(1);
    EXPECT_FALSE(usable(kFewer));
    EXPECT_TRUE(usable(kMore));
}

TEST_F(ShopTest, HoldingRepeatsAfterHalfASecondAndStopsAtTheBound) {
    w.store.setInt("POSSESSION_PT", 100000);
    open();
    w.click("Canvas/ItemList/Item2");
    auto& moreHold = w.component<engine::PointerTrigger>(kMore);
    // Starting a hold does not step the count by itself. It is still 1 after 0.45 seconds, and has
    // moved by 0.65, past the half-second delay.
    shop().OnOrderRepeatRightButton();
    w.seconds(0.45);
    EXPECT_EQ(shop()._AllOrders, 1) << "nothing before the delay";
    w.seconds(0.2);
    EXPECT_GT(shop()._AllOrders, 1);
    // 98 steps have to fit into roughly the ten seconds left after the delay, so this also fails
    // if a step takes much longer than a tenth of a second.
    w.seconds(10);
    EXPECT_EQ(shop()._AllOrders, 99);
    // The repeat ends by itself at the bound, without a call to QuitOrderRepeating.
    EXPECT_FALSE(shop().repeating());
    EXPECT_FALSE(moreHold.enabled()) << "the detector of the arrow at its bound is off";
    EXPECT_FALSE(usable(kMore));
    // A hold on the bound arrow, had it started, never passes the bound.
    shop().OnOrderRepeatRightButton();
    w.seconds(1);
    EXPECT_EQ(shop()._AllOrders, 99);
    shop().QuitOrderRepeating();

    shop().OnOrderRepeatLeftButton();
    w.seconds(0.6);
    // The number of steps made in 0.6 seconds is left open. What matters is that the count has
    // moved and then stays put once the hold is released.
    const int afterAStep = shop()._AllOrders;
    EXPECT_LT(afterAStep, 99);
    shop().QuitOrderRepeating();
    w.seconds(0.5);
    EXPECT_EQ(shop()._AllOrders, afterAStep) << "releasing stops the repeat";
    shop().OnOrderRepeatLeftButton();
    w.seconds(10);
    EXPECT_EQ(shop()._AllOrders, 1);
    EXPECT_FALSE(w.component<engine::PointerTrigger>(kFewer).enabled());
}

// The caps apply to the text alone. 999 units are shown in full and 1000 as 999+; 9999999 points
// are shown in full and one more gets the plus sign.
TEST_F(ShopTest, LargeCountsAndTotalsAreCapped) {
    const struct {
        std::int32_t held;
        const char* heldText;
        std::int32_t points;
        const char* pointsText;
    } cases[] = {
        {999, "×999", 9'999'999, "9999999"},
        {1000, "999+", 10'000'000, "9999999+"},
        {0, "×000", 10'000'299, "9999999+"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heldText);
        w.store.setInt("EQUIPMENT_ID_03", c.held);
        w.store.setInt("POSSESSION_PT", c.points);
        // Loading the scene again in each round makes the popup start from the values just stored.
        open();
        w.click("Canvas/ItemList/Item3");
        EXPECT_EQ(w.text(kConfirm + "ItemView/Held"), c.heldText);
        EXPECT_EQ(w.text(kConfirm + "Value01Box/Value01"), c.pointsText);
    }
    // Still the last row, with one unit at 300. The result has no plus sign, so it was worked out
    // from the stored 10000299 and not from the capped text.
    EXPECT_EQ(w.text(kConfirm + "Value02Box/Value02"), "9999999") << "10 000 299 − 300";
}

// A costume slot shows one of three buttons: ExchangeBtn while it is not owned, DressChangeBtn
// once owned but not worn, and DefaultDressBtn while worn.
TEST_F(ShopTest, AFreeCostumeIsBoughtWornAndTakenOff) {
    open();
    // The slot number is one lower than the costume ID: Dressup3 is stored as DRESSUP_ID_04,
    // whereas Item1 matches EQUIPMENT_ID_01.
    const std::string slot = "Canvas/DressupList/Dressup3/";
    w.click("Canvas/DressupTab");
    EXPECT_TRUE(w.shown("Canvas/DressupList"));
    EXPECT_FALSE(w.shown("Canvas/ItemList"));
    EXPECT_TRUE(w.shown(slot + "ExchangeBtn"));
    EXPECT_FALSE(w.shown(slot + "DressChangeBtn"));
    w.click(slot + "ExchangeBtn");
    EXPECT_FALSE(w.shown(kConfirm + "ItemView")) << "a costume has no quantity";
    EXPECT_EQ(w.text(kConfirm + "TitleName"), "和服～はんなり～");
    EXPECT_TRUE(usable(kConfirm + "ConfirmButton"));
    w.click(kConfirm + "ConfirmButton");
    w.frames(2);
    EXPECT_EQ(w.store.getInt("DRESSUP_ID_04"), 1);
    EXPECT_EQ(w.store.getInt("POSSESSION_PT"), 0);
    // A free costume still goes through the backend, and the unchanged point total is sent along
    // with it.
    EXPECT_EQ(w.requests("writeUserData")[0]["data"], (nlohmann::json{{"ptの所持数", "0"}, {"着せ替え衣装_04", "1"}}));
    EXPECT_TRUE(w.logged("着せ替えID[4]の購入が成功しました"));
    EXPECT_FALSE(w.shown(slot + "ExchangeBtn"));
    EXPECT_TRUE(w.shown(slot + "DressChangeBtn"));
    w.click(slot + "DressChangeBtn");
    EXPECT_EQ(w.store.getInt("ACTIVE_DRESSUP_ID"), 4);
    EXPECT_FALSE(w.shown(slot + "DressChangeBtn"));
    EXPECT_TRUE(w.shown(slot + "DefaultDressBtn"));
    w.click(slot + "DefaultDressBtn");
    // An active ID of 0 means that no bought costume is worn.
    EXPECT_EQ(w.store.getInt("ACTIVE_DRESSUP_ID"), 0);
    EXPECT_TRUE(w.shown(slot + "DressChangeBtn"));
    ASSERT_FALSE(w.analytics.events().empty());
    // The purchase is still the last event, although the costume was put on and taken off after
    // it.
    EXPECT_EQ(w.analytics.events().back().event, "dressup_purchase");
}

TEST_F(ShopTest, ARefusingBackendLeavesTheDeviceAsItWas) {
    // The backend's answers are given to the constructor, so this test needs a world of its own,
    // and the calendar has to be provided to it again.
    ProgressWorld f({{"accounts", {progress_tests::kUserId}},
                     {"loggedIn", true},
                     {"outcomes", {{"writeUserData", {{"error", {{"code", "storage_unavailable"}, {"message", "down"}}}}}}}});
    f.world.provide<game::LocalCalendar>(&today);
    f.store.setInt("POSSESSION_PT", 1000);
    f.load("ShopScene");
    f.click("Canvas/ItemList/Item6");
    f.click(kConfirm + "ConfirmButton");
    f.frames(2);
    // Points and item must both keep their old values; changing only one would take payment
    // without goods or give goods for nothing.
    EXPECT_EQ(f.store.getInt("POSSESSION_PT"), 1000);
    EXPECT_EQ(f.store.getInt("EQUIPMENT_ID_06"), 0);
    EXPECT_TRUE(f.shown("Canvas/FailureRequestPopup"));
    EXPECT_TRUE(f.shown("Canvas/UIBackGround"));
    EXPECT_FALSE(f.shown("Canvas/LoadingOverLay"));
    EXPECT_FALSE(f.shown("Canvas/ExchangeConfirmationPopup"));
    EXPECT_TRUE(f.loggedContaining("サーバーとの通信に失敗しました\nstorage_unavailable"));
    EXPECT_EQ(f.count("SE_UI_Beep"), 1);
    f.click("Canvas/FailureRequestPopup/CloseButton");
    EXPECT_FALSE(f.shown("Canvas/FailureRequestPopup"));
}

// Without a login the purchase completes with no request at all: 600 - 300 leaves 300 points, and
// both the popup note and the log line mark it as local.
TEST_F(ShopTest, WithoutALoginThePurchaseStaysOnTheDeviceMarked) {
    ProgressWorld f(nlohmann::json{{"accounts", {progress_tests::kUserId}}, {"loggedIn", false}});
    f.world.provide<game::LocalCalendar>(&today);
    f.store.setInt("POSSESSION_PT", 600);
    f.load("ShopScene");
    f.click("Canvas/ItemList/Item5");
    f.click(kConfirm + "ConfirmButton");
    f.frames(2);
    EXPECT_EQ(f.store.getInt("POSSESSION_PT"), 300);
    EXPECT_EQ(f.store.getInt("EQUIPMENT_ID_05"), 1);
    EXPECT_TRUE(f.backend.requests().empty());
    EXPECT_TRUE(f.shown("Canvas/ExchangeResultPopup/LocalNote"));
    EXPECT_TRUE(f.logged("アイテムID[5]を1つ購入が成功しました（ローカルモード）"));
}

// Only the date decides about the renewal. An older date brings the count back to 3 whether views
// were left or not, while the same date keeps it, even at 0.
TEST_F(ShopTest, DailyVideoViewsComeBackOnANewLocalDay) {
    const struct {
        const char* what;
        std::int32_t lastDate;
        std::int32_t left;
        std::int32_t expectLeft;
    } cases[] = {
        {"a new day with views left", game::LocalCalendar::dateNumber(2026, 12, 24), 1, 3},
        {"a new day after none were left", game::LocalCalendar::dateNumber(2026, 12, 24), 0, 3},
        {"the same day", game::LocalCalendar::dateNumber(2026, 12, 25), 1, 1},
        {"the same day with none left", game::LocalCalendar::dateNumber(2026, 12, 25), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.store.setInt("LASTLOGINDATE", c.lastDate);
        w.store.setInt("ADS_ACTIVECOUNT", c.left);
        open();
        EXPECT_EQ(w.store.getInt("ADS_ACTIVECOUNT"), c.expectLeft);
        EXPECT_EQ(w.text("Canvas/AdsCount"), c.expectLeft ? "残り" + std::to_string(c.expectLeft) + "回" : "また明日!");
        EXPECT_EQ(usable("Canvas/AdsButton"), c.expectLeft > 0);
    }
}

TEST_F(ShopTest, ThreeViewsPayFiveHundredEachThenComeBackTomorrow) {
    open();
    for (int view = 1; view <= 3; ++view) {
        w.click("Canvas/AdsButton");
        w.frames(2);
        EXPECT_EQ(w.store.getInt("POSSESSION_PT"), 500 * view);
        EXPECT_TRUE(w.shown("Canvas/AdsResult"));
        w.click("Canvas/AdsResult/OkButton");
    }
    EXPECT_EQ(w.text("Canvas/AdsCount"), "また明日!");
    EXPECT_FALSE(usable("Canvas/AdsButton"));
    EXPECT_EQ(w.text("Canvas/AdsResult/Panel/Message"), "reda<color=#FF6C84>+500pt</color>を\nGETしました！");
    EXPECT_EQ(w.requests("writeUserData").size(), 3u);
    // Called directly because the button is disabled by now. The balance has to stay at 3 * 500 =
    // 1500.
    w.component<game::ShopAdsReword>("ShopAdsReword").ShowShopAds();  // a stray call with no view left
    w.frames(2);
    EXPECT_EQ(w.store.getInt("POSSESSION_PT"), 1500);
    // The world holds a pointer to this calendar, so the changed day takes effect at the next
    // loading of the scene without providing it again.
    today.day = game::LocalCalendar::dateNumber(2026, 12, 26);
    open();
    EXPECT_EQ(w.text("Canvas/AdsCount"), "残り3回");
}

// Neither case uses up a view, so the count stays at 3 and the player can try again the same day.
TEST_F(ShopTest, NoVideoOrASkippedOnePaysNothing) {
    for (const nlohmann::json& script : {nlohmann::json{{"ready", false}}, nlohmann::json{{"result", "skipped"}}}) {
        SCOPED_TRACE(script.dump());
        ProgressWorld f(ProgressWorld::defaultBackend(), script);
        f.world.provide<game::LocalCalendar>(&today);
        f.load("ShopScene");
        f.click("Canvas/AdsButton");
        f.frames(2);
        EXPECT_EQ(f.store.getInt("POSSESSION_PT"), 0);
        EXPECT_EQ(f.store.getInt("ADS_ACTIVECOUNT"), 3);
        // Only a missing video opens the failure popup. The skipped script has no "ready" entry,
        // so value() falls back to true and the popup is expected to stay hidden.
        EXPECT_EQ(f.shown("Canvas/AdsFailed"), !script.value("ready", true));
    }
}

}  // namespace
