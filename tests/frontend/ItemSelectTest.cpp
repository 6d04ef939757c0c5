/*
 * Checks how items are chosen before a sortie and what the sortie then spends. The helper world
 * sets up a backend with one registered account, fills the item counts in the save and clicks
 * through the stage select screen to the item popup. Tests press items and read tints, count
 * texts, sound cues and popups, while the choices themselves come from the static SelectItem01 and
 * SelectItem02. Confirming sends the new counts to the backend, and the save changes only if that
 * succeeds.
 */
#include <gtest/gtest.h>

#include "frontend/ItemSelect.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/ui/Button.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/ui/Text.hpp"
#include "support/BackendWorld.hpp"

namespace frontend_tests {
namespace {

using game::ItemSelect;

const char* kId = "k3v9x2ab";
const engine::Color kWhite{1, 1, 1, 1}, kGrey{0.5f, 0.5f, 0.5f, 1}, kRed{1, 0, 0, 1};

struct ItemSelectWorld : testing_support::BackendWorld {
    // The save gets the same id as the backend's one account, so the login can succeed. An entry
    // in outcomes replaces the result of the call it names, such as "login", and an empty object
    // leaves the calls to succeed.
    explicit ItemSelectWorld(const nlohmann::json& outcomes = nlohmann::json::object()) {
        useBackend({{"accounts", {kId}}, {"userData", testing_support::registeredUserData()}, {"outcomes", outcomes}});
        save().userId().set(kId);
    }
    // Counts go in id order, so counts[0] belongs to item 1. The vector needs at least six
    // entries, as the index is not checked.
    void hold(std::vector<int> counts) {
        for (int id = 1; id <= 6; ++id) save().itemCount(id).set(counts[static_cast<std::size_t>(id - 1)]);
    }
    // Takes the player's own path, the first place on the map and then the play button, so a stage
    // is chosen before the item popup shows. Tests fill the save before this call.
    void open() {
        world.loadSceneNow("StageSelectScene");
        frames(2);
        component<engine::Button>("Canvas/Map/Place0").click();
        component<engine::Button>("Canvas/PlayButtonRoot/PlayButton").click();
        frames(1);
    }
    ItemSelect& items() { return component<ItemSelect>("ItemSelect"); }
    engine::Color tint(int id) { return component<engine::Image>(item(id)).color; }
    std::string count(int id) { return component<engine::Text>(item(id) + "/Count").text(); }
    engine::Color countInk(int id) { return component<engine::Text>(item(id) + "/Count").color; }
    static std::string item(int id) { return "Canvas/ItemSelectPopup/Item" + std::to_string(id); }
    void press(int id) {
        component<engine::Button>(item(id)).click();
        frames(1);
    }
    void sortie() {
        component<engine::Button>("Canvas/ItemSelectPopup/SortieCheckButton").click();
        component<engine::Button>("Canvas/CheckPopup/SortieButton").click();
        frames(10);
    }
};

// Counts up to 999 are padded to three digits behind the × sign. From 1000 on the text is capped
// and the sign is dropped, so 1000 and 54321 both read "999+".
TEST(ItemSelectTest, CountsShowThreeDigitsOr999PlusAndUnheldItemsAreGreyedAndMasked) {
    const struct {
        std::int32_t held;
        const char* text;
    } cases[] = {{0, "×000"}, {7, "×007"}, {120, "×120"}, {999, "×999"}, {1000, "999+"}, {54321, "999+"}};
    for (const auto& c : cases) EXPECT_EQ(ItemSelect::countText(c.held), c.text) << c.held;

    ItemSelectWorld w;
    w.hold({0, 7, 999, 1000, 0, 1});
    w.open();
    EXPECT_EQ(w.count(1), "×000");
    EXPECT_EQ(w.count(4), "999+");
    EXPECT_EQ(w.tint(1), kGrey);
    EXPECT_TRUE(w.object(ItemSelectWorld::item(1) + "/Mask").activeSelf());
    EXPECT_EQ(w.tint(2), kWhite);
    EXPECT_FALSE(w.object(ItemSelectWorld::item(2) + "/Mask").activeSelf());
}

// The steps build on each other, because a slot keeps its choice between presses. Item 1 is the
// unheld one and has to stay grey throughout.
TEST(ItemSelectTest, SlotRules) {
    ItemSelectWorld w;
    w.hold({0, 3, 3, 2, 2, 2});
    w.open();
    // Kept from before any choice, to compare with later. It must differ from white, or the later
    // checks could not tell a chosen count from an unchosen one.
    const engine::Color ink = w.countInk(2);
    ASSERT_NE(ink, kWhite);

    // Not held: the item select closes for the notice, with a cancel sound, and nothing changes.
    w.press(1);
    EXPECT_EQ(ItemSelect::SelectItem01(), 0);
    EXPECT_FALSE(w.shown("Canvas/ItemSelectPopup"));
    EXPECT_TRUE(w.shown("Canvas/NotHeldPopup"));
    EXPECT_TRUE(w.shown("Canvas/UIBackGround"));
    EXPECT_EQ(w.cues().back(), "SE_UI_Cancel");
    w.component<engine::Button>("Canvas/NotHeldPopup/OkButton").click();
    w.frames(1);
    EXPECT_TRUE(w.shown("Canvas/ItemSelectPopup"));

    w.press(2);
    w.press(3);
    // The second press replaces the first choice instead of adding to it. Item 2 turns grey
    // although three are held, because item 3 now has the slot.
    EXPECT_EQ(ItemSelect::SelectItem01(), 3);
    EXPECT_EQ(w.tint(3), kRed);
    EXPECT_EQ(w.tint(2), kGrey);
    EXPECT_EQ(w.tint(1), kGrey);
    EXPECT_EQ(w.cues().back(), "SE_UI_Common");
    // The chosen one's count is white on its red, the others' keep their colour.
    EXPECT_EQ(w.countInk(3), kWhite);
    EXPECT_EQ(w.countInk(2), ink);

    // The same item again clears the slot; the unheld one is greyed again at once.
    w.press(3);
    EXPECT_EQ(ItemSelect::SelectItem01(), 0);
    EXPECT_EQ(w.tint(2), kWhite);
    EXPECT_EQ(w.tint(3), kWhite);
    EXPECT_EQ(w.tint(1), kGrey);
    EXPECT_EQ(w.countInk(3), ink);
    EXPECT_EQ(w.cues().back(), "SE_UI_Cancel");

    // The two slots are apart.
    w.press(2);
    w.press(6);
    EXPECT_EQ(ItemSelect::SelectItem01(), 2);
    EXPECT_EQ(ItemSelect::SelectItem02(), 6);
    EXPECT_EQ(w.tint(2), kRed);
    EXPECT_EQ(w.tint(6), kRed);
    // Two of item 4 are held, so it is grey only because item 6 has the second slot.
    EXPECT_EQ(w.tint(4), kGrey);
}

TEST(ItemSelectTest, WithNothingChosenTheSortieCountsOnlyThePlay) {
    ItemSelectWorld w;
    w.hold({1, 1, 1, 1, 1, 1});
    w.open();
    w.component<engine::Button>("Canvas/ItemSelectPopup/SortieCheckButton").click();
    EXPECT_EQ(w.component<engine::Text>("Canvas/CheckPopup/EquipText").text(), "装備なし");
    EXPECT_EQ(w.component<engine::Text>("Canvas/CheckPopup/SpecialText").text(), "装備なし");
    w.component<engine::Button>("Canvas/CheckPopup/SortieButton").click();
    w.frames(30);
    // The sortie's write, before the short anime's own.
    const auto& requests = w.backend->requests();
    ASSERT_GE(requests.size(), 3u);
    // The write holds the play count alone, as text, going from none to 1. No item keys are sent
    // when both slots are empty.
    EXPECT_EQ(requests[1]["data"], nlohmann::json({{"ステージのプレイ回数_01", "1"}}));
    EXPECT_EQ(w.world.activeSceneName(), "ShortAnimeScene");
}

// Starts with 3 of item 2, 2 of item 5 and 4 plays. An accepted write leaves 2, 1 and 5 in the
// save, and a failed login or write leaves 3, 2 and 4, so a lost connection costs the player
// nothing.
TEST(ItemSelectTest, TheBackendHasTheNewCountsBeforeTheDeviceSpendsTheItems) {
    const nlohmann::json failure = {{"error", {{"code", "network_failure"}, {"message", "no route"}}}};
    const struct {
        const char* name;
        nlohmann::json outcomes;
        bool spent;
    } cases[] = {{"accepted", nlohmann::json::object(), true},
                 {"login fails", {{"login", failure}}, false},
                 {"write fails", {{"writeUserData", failure}}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The stage number is static and outlives a world, so each case sets it again. Stage
        // number 0 goes with playCount(1) and the key ending in _01.
        game::StageSelectManager::_PlayGameStageNumber = 0;
        ItemSelectWorld w(c.outcomes);
        w.hold({0, 3, 0, 0, 2, 0});
        w.save().playCount(1).set(4);
        w.open();
        w.press(2);
        w.press(5);
        // Pressing items does not touch the check popup's icon. It changes from item_0 to item_2
        // only when the sortie check opens.
        EXPECT_EQ(w.component<engine::Image>("Canvas/CheckPopup/EquipIcon/Icon").sprite.name, "icons/item_0");
        w.component<engine::Button>("Canvas/ItemSelectPopup/SortieCheckButton").click();
        EXPECT_EQ(w.component<engine::Image>("Canvas/CheckPopup/EquipIcon/Icon").sprite.name, "icons/item_2");
        EXPECT_EQ(w.component<engine::Text>("Canvas/CheckPopup/SpecialText").text(), "体力が全回復する");
        w.component<engine::Button>("Canvas/CheckPopup/SortieButton").click();
        w.frames(5);
        EXPECT_EQ(w.save().itemCount(2).get(), c.spent ? 2 : 3);
        EXPECT_EQ(w.save().itemCount(5).get(), c.spent ? 1 : 2);
        EXPECT_EQ(w.save().playCount(1).get(), c.spent ? 5 : 4);
        // The failure popup shows exactly when nothing was spent, and the loading overlay has to
        // be gone in both outcomes.
        EXPECT_EQ(w.shown("Canvas/FailureRequestPopup"), !c.spent);
        EXPECT_FALSE(w.shown("Canvas/LoadingOverLay"));
        if (c.spent) {
            // The request carries the resulting totals, not the differences: 3 - 1 = 2, 2 - 1 = 1
            // and 4 + 1 = 5. Items that were not chosen are left out.
            EXPECT_EQ(w.backend->requests().back()["data"],
                      nlohmann::json({{"装備アイテム_02", "2"}, {"装備アイテム_05", "1"}, {"ステージのプレイ回数_01", "5"}}));
            w.frames(20);
            EXPECT_EQ(w.world.activeSceneName(), "ShortAnimeScene");
        } else {
            // The failure popup lets the player go anyway, with nothing spent.
            w.component<engine::Button>("Canvas/FailureRequestPopup/GoButton").click();
            w.frames(20);
            EXPECT_EQ(w.world.activeSceneName(), "ShortAnimeScene");
            EXPECT_EQ(w.save().itemCount(2).get(), 3);
            // The choice survives the failed write, although the item was not taken from the save.
            EXPECT_EQ(ItemSelect::SelectItem01(), 2);
        }
    }
}

TEST(ItemSelectTest, TheHelpOpensOnItsFirstPageEveryTime) {
    ItemSelectWorld w;
    w.open();
    auto page = [&](int n) { return w.shown("Canvas/HelpPopup/Page" + std::to_string(n)); };
    w.component<engine::Button>("Canvas/ItemSelectPopup/HelpButton").click();
    w.frames(1);
    EXPECT_TRUE(w.shown("Canvas/HelpPopup"));
    EXPECT_TRUE(w.shown("Canvas/ItemSelectPopup"));  // the help lies over the item select
    EXPECT_TRUE(page(1));
    EXPECT_FALSE(page(2));
    w.component<engine::Button>("Canvas/HelpPopup/NextButton").click();
    EXPECT_FALSE(page(1));
    EXPECT_TRUE(page(2));
    EXPECT_EQ(w.cues().back(), "SE_UI_Common");
    w.component<engine::Button>("Canvas/HelpPopup/CloseButton").click();
    w.frames(1);
    EXPECT_FALSE(w.shown("Canvas/HelpPopup"));
    // The background stays up after the help closes, as the item select under it still needs it.
    EXPECT_TRUE(w.shown("Canvas/UIBackGround"));
    w.component<engine::Button>("Canvas/ItemSelectPopup/HelpButton").click();
    // The help was closed on page two, so this shows that opening it resets the page.
    EXPECT_TRUE(page(1));
}

// This result scene has an ItemSelect with none of its popups wired, so the sortie has to get by
// without them. It ends in InGameScene, where the same sortie from stage select goes to
// ShortAnimeScene.
TEST(ItemSelectTest, FromTheResultScreenTheSortieGoesStraightIntoTheBattle) {
    ItemSelectWorld w;
    w.hold({1, 0, 0, 0, 0, 0});
    w.content.addScene("ResultScene", R"({"objects": [
        {"name": "AudioBgmManager", "components": [{"type": "CuePlayer"}, {"type": "AudioBgmManager"}]},
        {"name": "AudioSeManager", "components": [{"type": "CuePlayer"}, {"type": "AudioSeManager"}]},
        {"name": "ItemSelect", "components": [{"type": "ItemSelect"}]}]})");
    w.world.loadSceneNow("ResultScene");
    w.frames(1);
    w.component<ItemSelect>("ItemSelect").onStagePlayBotton();
    w.frames(30);
    EXPECT_EQ(w.world.activeSceneName(), "InGameScene");
}

}  // namespace
}  // namespace frontend_tests
