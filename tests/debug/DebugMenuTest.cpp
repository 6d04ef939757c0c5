/*
 * Tests the debug overlay against whole game scenes: its menu, cheats on the save data, battle
 * shortcuts, lists and status bar. DebugWorld loads a scene, lays the overlay over it and offers
 * lookups by object path; a test then calls the menu's methods directly, or works a list or
 * button, and reads the result from the store, the time scale, the texts or the scene. Some
 * results live in static members of the game classes and so are not tied to one world.
 */
#include <gtest/gtest.h>

#include "battle/InGameUIManager.hpp"
#include "debug/DebugMenu.hpp"
#include "debug/DebugRegistration.hpp"
#include "debug/InGameDebugSystem.hpp"
#include "frontend/ItemSelect.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/ui/SafeArea.hpp"
#include "platform/services/backend/ScriptedBackend.hpp"
#include "support/GameWorld.hpp"

namespace {

using testing_support::GameWorld;

// The game's battle with the development overlay over it, as `pokotama --dev` shows it.
struct DebugWorld : GameWorld {
    // The debug tools are registered before the overlay is instantiated, since the overlay is
    // built from them. It is then marked to be kept across scenes, which the scene-change test
    // relies on, and two frames run before a test touches it.
    explicit DebugWorld(const std::string& scene = "InGameScene") {
        game::registerDebugTools();
        world.loadSceneNow(scene);
        world.keepAcrossScenes(world.instantiate("debug/DebugOverlay", {}));
        frames(2);
    }
    game::DebugMenu& menu() { return component<game::DebugMenu>("DebugOverlay"); }
    // Fills an input field of the menu panel without submitting it; the test calls the menu method
    // that reads the field.
    void type(const std::string& field, const std::string& text) {
        component<engine::InputField>("DebugOverlay/MenuPanel/" + field).setText(text);
    }
    std::string shown(const std::string& text) { return component<engine::Text>("DebugOverlay/MenuPanel/" + text).text(); }
    engine::Dropdown& list(const std::string& path) { return component<engine::Dropdown>("DebugOverlay/MenuPanel/" + path); }
    engine::TimelinePlayer& stageScript() { return component<engine::TimelinePlayer>("IngameInitializer"); }
    // Looks at the panel's own active flag, so the state of its parents does not count.
    bool menuOpen() { return object("DebugOverlay/MenuPanel").activeSelf(); }
    // The backend that the open menu logs in to, scripted.
    void useBackend(const nlohmann::json& script) {
        // The backend answers through world.post, so a reply is queued for a later frame instead
        // of arriving inside the request. Tests must run frames before they look for its effect.
        backend = std::make_unique<services::ScriptedBackend>(script, [this](std::function<void()> fn) { world.post(std::move(fn)); });
        world.provide<services::Backend>(backend.get());
    }
    // The world is given only a raw pointer, so this member is what keeps the backend alive while
    // the test runs.
    std::unique_ptr<services::ScriptedBackend> backend;
};

// Opening sets the time scale to 0. Closing puts it back to 1 unless an object with one of the two
// popup names is there, in which case it stays at 0.
TEST(DebugMenu, OpeningPausesAndClosingKeepsAPauseThatAPopupHolds) {
    const struct {
        const char* popup;  // an active object of this name when the menu closes, or none
        float scaleAfterClose;
    } cases[] = {{nullptr, 1.0f}, {"PausePopup", 0.0f}, {"GameOverPopup", 0.0f}};
    for (const auto& c : cases) {
        DebugWorld w;
        // A bare object is enough: the menu goes by the name alone, with no popup component behind
        // it.
        if (c.popup) w.world.createObject(c.popup);
        w.menu().onOpenDebugButton();
        EXPECT_EQ(w.world.time().timeScale(), 0.0f);
        EXPECT_TRUE(w.object("DebugOverlay/MenuPanel").activeSelf());
        // Also requires the panel's parents to be active, which activeSelf above does not tell.
        EXPECT_TRUE(w.object("DebugOverlay/MenuPanel").activeInHierarchy());
        w.menu().onCloseDebugButton();
        EXPECT_EQ(w.world.time().timeScale(), c.scaleAfterClose) << (c.popup ? c.popup : "no popup");
        EXPECT_FALSE(w.object("DebugOverlay/MenuPanel").activeSelf());
    }
}

// The typed number is added to the points, so 25 makes 125 and -30 makes 70. The whole text must
// parse: a trailing letter, a leading space, a fraction or nothing at all is refused. 99999999999
// is all digits but does not fit 32 bits, whose largest value is 2147483647.
TEST(DebugMenu, OnlyAWholeDecimalNumberChangesThePoints) {
    const struct {
        const char* typed;
        std::int32_t points;  // from 100
    } cases[] = {{"25", 125}, {"-30", 70}, {"abc", 100}, {"12a", 100}, {"", 100}, {" 5", 100}, {"1.5", 100},
                 {"99999999999", 100}};
    for (const auto& c : cases) {
        DebugWorld w;
        w.store.setInt("POSSESSION_PT", 100);
        w.menu().onOpenDebugButton();
        w.type("InputPt", c.typed);
        w.menu().onDebugUpdatePossessionPt();
        EXPECT_EQ(w.store.getInt("POSSESSION_PT"), c.points) << '"' << c.typed << '"';
        // The display pads to nine digits: 125 has three, so six zeros go in front and give
        // 000000125. Refused input must still show the old 100 as 000000100.
        EXPECT_EQ(w.component<engine::Text>("DebugOverlay/MenuPanel/Points").text(),
                  std::string(9 - std::to_string(c.points).size(), '0') + std::to_string(c.points));
    }
}

// Progress is replaced by the typed number, unlike the points, which are added to: 2 becomes 5,
// not 7. The menu is not opened here, so the update has to work on a closed panel and refresh its
// text there.
TEST(DebugMenu, NonNumericClearProgressLeavesItAlone) {
    DebugWorld w;
    w.store.setInt("STAGE_CLEARPROGRESS", 2);
    w.type("InputClear", "４");  // a full-width digit is not a decimal number
    w.menu().onDebugStageClearProgressUpdate();
    EXPECT_EQ(w.store.getInt("STAGE_CLEARPROGRESS"), 2);
    w.type("InputClear", "5");
    w.menu().onDebugStageClearProgressUpdate();
    EXPECT_EQ(w.store.getInt("STAGE_CLEARPROGRESS"), 5);
    EXPECT_EQ(w.component<engine::Text>("DebugOverlay/MenuPanel/ClearProgress").text(), "05");
}

// PlayCollisionStatus reads the opposite way from the collider: it is true while invincibility
// holds and the collider is off. The three signs must switch together in both directions.
TEST(DebugMenu, InvincibilitySwitchesTheColliderTheFlagAndTheMarker) {
    DebugWorld w;
    auto* collider = w.object("Shooting_Player").get<engine::Collider2D>();
    ASSERT_NE(collider, nullptr);
    w.menu().MutekiOn();
    EXPECT_FALSE(collider->enabled());
    EXPECT_TRUE(game::DebugMenu::PlayCollisionStatus());
    EXPECT_TRUE(w.object("DebugOverlay/MenuPanel/Flag01").activeSelf());
    w.menu().MutekiOff();
    EXPECT_TRUE(collider->enabled());
    EXPECT_FALSE(game::DebugMenu::PlayCollisionStatus());
    EXPECT_FALSE(w.object("DebugOverlay/MenuPanel/Flag01").activeSelf());
}

TEST(DebugMenu, CheatsOnTheSaveData) {
    DebugWorld w;
    w.store.setInt("DEFEAT_ENE003", 4);
    w.store.setInt("DEFEAT_ENE009", 4);
    w.menu().onEneDefeatMax();
    // The cheat adds 10 to the count already saved, 4 + 10 = 14, and an enemy with no saved count
    // goes from 0 to 10.
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE003"), 14);
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE301"), 10);
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE009"), 4);  // not one of the twelve
    w.menu().onDeleteEneDefeatMax();
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE003"), 0);
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE102"), 0);

    w.menu().GetDeressupAll();
    EXPECT_EQ(w.store.getInt("DRESSUP_ID_03"), 1);
    // The cheat reaches DRESSUP_ID_03 but must not create a key for 04.
    EXPECT_FALSE(w.store.hasKey("DRESSUP_ID_04"));
    w.menu().onDebugDeleteAllDressup();
    // Deleting removes the key itself; storing 0 would fail here.
    EXPECT_FALSE(w.store.hasKey("DRESSUP_ID_01"));

    w.store.setInt("STAGE_SCORE_ID_06_05", 900);
    w.menu().OnDebudDeleteAllMyScore();
    EXPECT_FALSE(w.store.hasKey("STAGE_SCORE_ID_06_05"));

    // The setting is kept in the store as 1 or 0, and the marker Flag02 shows it while it is on.
    w.menu().MaxShootGageOn();
    EXPECT_EQ(w.store.getInt("DebugMaxShootGage"), 1);
    EXPECT_TRUE(w.object("DebugOverlay/MenuPanel/Flag02").activeSelf());
    w.menu().MaxShootGageOff();
    EXPECT_EQ(w.store.getInt("DebugMaxShootGage"), 0);

    w.store.setString("USER_NAME", "たまご");
    w.menu().onDebugAllDeleteSaveData();
    // Not one key may remain, which covers the name set just above and also what the earlier
    // cheats left behind, such as the DebugMaxShootGage entry.
    EXPECT_TRUE(w.store.keys().empty());
}

TEST(DebugMenu, TheOverlayOutlivesASceneChange) {
    DebugWorld w;
    w.menu().onTransitionTutorialScene();
    // The new scene is in place only after a frame has run.
    w.frames(1);
    EXPECT_EQ(w.world.activeSceneName(), "TutorialScene");
    EXPECT_NE(w.world.findByPath("DebugOverlay"), nullptr);
}

// Starting from normal speed, each press moves on through 2, 3 and 1, and the fourth press shows
// that the cycle begins again. Both text fields of the component point at the one Label; no frame
// runs between a press and its check, so the play time cannot overwrite the speed label first.
TEST(InGameDebugSystem, GameSpeedStepsTwoThreeOne) {
    GameWorld w;
    game::registerDebugTools();
    w.scene("Speed", R"({"objects": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text"}]},
        {"name": "Debug", "components": [{"type": "InGameDebugSystem", "_BtnText": "@Label:Text", "_TimeCountText": "@Label:Text"}]}]})");
    auto& debug = w.component<game::InGameDebugSystem>("Debug");
    const struct {
        float scale;
        const char* label;
    } steps[] = {{2, "▶▶"}, {3, "▶▶▶"}, {1, "▶"}, {2, "▶▶"}};
    for (const auto& s : steps) {
        debug.onGameSpeed();
        EXPECT_EQ(w.world.time().timeScale(), s.scale);
        EXPECT_EQ(w.component<engine::Text>("Label").text(), s.label);
    }
    // The loop ends at double speed, so the scale goes back to 1 before time is measured. 65.5
    // seconds is one minute and 5.5 seconds, and the fraction is dropped, giving 01:05.
    w.world.time().setTimeScale(1);
    w.seconds(65.5);
    EXPECT_EQ(w.component<engine::Text>("Label").text(), "[プレイ時間] 01:05");
}

}  // namespace

namespace {

// A hit taken just before invincibility was switched on: the protection ends, the collider stays off.
TEST(DebugMenu, InvincibilityOutlastsADamageRoutineAlreadyRunning) {
    const struct {
        bool invincible;
        // The vulnerable case is the control: it shows that the damage routine does turn the
        // collider back on within the time waited. Only then does a collider still off in the
        // second case prove anything.
        bool colliderAfter;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        DebugWorld w;
        w.frames(30);
        engine::GameObject& player = w.object("Shooting_Player");
        auto* collider = player.get<engine::Collider2D>();
        ASSERT_NE(collider, nullptr);
        // Hits the player through the same kind of call that content files use. The assertion
        // fails if the call could not be carried out, so the test cannot pass without a hit.
        ASSERT_TRUE(w.content.parseCall({{"target", "@Shooting_Player"}, {"call", "PlayerBasicSetting.PlayerEneDamage"}}, "test")
                        .invoke(w.world));
        // Invincibility must come while the routine is under way, so two frames pass between the
        // hit and the switch.
        w.frames(2);
        if (c.invincible) w.menu().MutekiOn();
        w.seconds(2);
        EXPECT_EQ(collider->enabled(), c.colliderAfter) << (c.invincible ? "invincible" : "vulnerable");
    }
}

}  // namespace

namespace {

TEST(DebugMenu, OpeningShowsEverySaveValueWithItsDigits) {
    DebugWorld w;
    w.store.setString("USER_ID", "abc12345");
    w.store.setInt("SHORTMOVIE_PLAYBACK", 3);
    w.store.setInt("EQUIPMENT_ID_06", 12);
    w.store.setInt("DRESSUP_ID_02", 1);
    w.store.setInt("DRESSUP_ID_03", 0);
    w.store.setInt("DRESSUP_ID_04", 7);  // neither on nor off: the text stays
    w.store.setInt("STAGE_PLAYCOUNT_ID_01", 42);
    w.store.setInt("STAGE_CLEARCOUNT_ID_06", 1234567);
    // Plants a mark before the menu opens. DRESSUP_ID_04 holds 7, so if opening wrote either ON or
    // OFF the mark would be gone.
    w.component<engine::Text>("DebugOverlay/MenuPanel/Dressup04").setText("?");
    w.menu().onOpenDebugButton();
    // Numbers are padded with zeros to a width that depends on the field: 3 becomes 03, 12 becomes
    // 012 and 42 becomes 000042. The width is a minimum, so 1234567 keeps its seven digits in a
    // six-digit field. Values never saved show as 000 or OFF.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {{"UserId", "abc12345"},          {"ShortMovie", "03"},        {"Equipment01", "000"},
                 {"Equipment06", "012"},          {"Dressup01", "OFF"},        {"Dressup02", "ON"},
                 {"Dressup03", "OFF"},            {"Dressup04", "?"},          {"PlayCount01", "000042"},
                 {"ClearCount06", "1234567"},     {"StoreRevision", "Store:0000"}, {"BuildVer", "Rev:0001β"}};
    for (const auto& c : cases) EXPECT_EQ(w.shown(c.text), c.expected) << c.text;
}

TEST(DebugMenu, OpeningLogsInAndShowsTheProfileNameOrLogsTheFailure) {
    const struct {
        bool accountExists;
        const char* nameShown;
    } cases[] = {{true, "プロフィール"}, {false, "ローカル"}};
    for (const auto& c : cases) {
        DebugWorld w;
        nlohmann::json script = {{"displayName", "プロフィール"}};
        // Without this entry the scripted backend does not know the saved user ID and the login
        // fails.
        if (c.accountExists) script["accounts"] = {"abc12345"};
        // Has to be in place before the menu opens, because opening is what starts the login.
        w.useBackend(script);
        w.store.setString("USER_ID", "abc12345");
        w.store.setString("USER_NAME", "ローカル");
        w.menu().onOpenDebugButton();
        EXPECT_EQ(w.shown("UserName"), "ローカル");  // the answer comes in a later frame
        w.frames(2);
        EXPECT_EQ(w.shown("UserName"), c.nameShown);
        // The profile name is only displayed. The name in the save data stays as it was even after
        // a successful login.
        EXPECT_EQ(w.store.getString("USER_NAME"), "ローカル");
        // The failure is logged exactly when the account is missing, so a successful login must
        // not log it either.
        EXPECT_EQ(w.loggedContaining("ログインに失敗しました"), !c.accountExists);
    }
}

TEST(DebugMenu, ANewClearProgressIsAlsoSentToTheBackend) {
    DebugWorld w;
    // The backend starts out logged in, so the update is the only request expected and the count
    // of one below is exact.
    w.useBackend({{"accounts", {"abc12345"}}, {"loggedIn", true}});
    w.type("InputClear", "4");
    w.menu().onDebugStageClearProgressUpdate();
    w.frames(2);
    const auto& requests = w.backend->requests();
    ASSERT_EQ(requests.size(), 1u) << requests.dump();
    EXPECT_NE(requests[0].dump().find("ステージのクリア状況"), std::string::npos) << requests.dump();
    // The search includes the quotes, so the progress must be sent as a string and not as a bare
    // number.
    EXPECT_NE(requests[0].dump().find("\"4\""), std::string::npos) << requests.dump();
}

TEST(DebugMenu, TheBattlePanelOnlyInTheBattleAndTheRestartOnlyThere) {
    const struct {
        const char* scene;
        bool battle;
    } cases[] = {{"InGameScene", true}, {"TutorialScene", true}, {"StageSelectScene", false}, {"TitleScene", false}};
    for (const auto& c : cases) {
        DebugWorld w(c.scene);
        // The button starts disabled in every scene of the table, the battle ones included; it is
        // opening the menu that decides whether a restart is possible.
        EXPECT_FALSE(w.component<engine::Button>("DebugOverlay/MenuPanel/Restart").interactable) << c.scene;
        w.menu().onOpenDebugButton();
        // Exactly one of the two panels shows while the menu is open, and the tutorial counts as a
        // battle. Closing hides both.
        EXPECT_EQ(w.object("DebugOverlay/MenuPanel/InGameScenePanel").activeSelf(), c.battle) << c.scene;
        EXPECT_EQ(w.object("DebugOverlay/MenuPanel/OutGameScenePanel").activeSelf(), !c.battle) << c.scene;
        EXPECT_EQ(w.component<engine::Button>("DebugOverlay/MenuPanel/Restart").interactable, c.battle) << c.scene;
        w.menu().onCloseDebugButton();
        EXPECT_FALSE(w.object("DebugOverlay/MenuPanel/InGameScenePanel").activeSelf()) << c.scene;
        EXPECT_FALSE(w.object("DebugOverlay/MenuPanel/OutGameScenePanel").activeSelf()) << c.scene;
    }
}

// Choosing in the lists goes through the overlay's own wiring; an entry the game has no meaning
// for (a list given more entries than effects or items) changes nothing.
TEST(DebugMenu, TheItemSixEffectListSetsTheFixedEffect) {
    const struct {
        int entry;
        bool fixed;
        std::int32_t effect;
    } cases[] = {{1, true, 0}, {2, true, 1}, {3, true, 2}, {0, false, 0}, {4, true, 2}};
    // One world serves the whole table, so the order of the cases matters: each starts from the
    // flag that the one before it left.
    DebugWorld w;
    w.menu().onOpenDebugButton();
    engine::Dropdown& list = w.list("SpecialItemDropdown");
    // Becomes entry 4, one past the last entry that has an effect.
    list.options.push_back("no such effect");
    for (const auto& c : cases) {
        // Entry n stands for effect n - 1, and entry 0 lifts the fixing and sets the effect to 0.
        // Starting from 2 makes entries 0, 1 and 2 show a real change.
        game::DebugMenu::_SPECIALITEM_ID6_NUM = 2;
        // The case before this one turned the fixing off. Choosing entry 3 first gives fixed with
        // effect 2, a state in which a wrong change by entry 4 would show.
        if (c.entry == 4) list.setValue(3);
        list.setValue(c.entry);
        EXPECT_EQ(game::DebugMenu::DebugFlagSpecialItem(), c.fixed) << c.entry;
        EXPECT_EQ(game::DebugMenu::SpecialItemNum(), c.effect) << c.entry;
    }
    // Entry 4 is looked up as effect 4 - 1 = 3, which is the number in the message.
    EXPECT_TRUE(w.loggedContaining("special item 6 has no effect 3"));
}

// Entries 1 to 3 give items 4 to 6, that is the entry plus 3. Entry 0 gives no item, and the added
// entry 4 leaves the value at its start.
TEST(DebugMenu, TheNextSortieListChoosesTheSpecialItem) {
    const struct {
        int entry;
        std::int32_t sortie02;  // from 0
    } cases[] = {{1, 4}, {2, 5}, {3, 6}, {0, 0}, {4, 0}};
    for (const auto& c : cases) {
        DebugWorld w("StageSelectScene");
        w.menu().onOpenDebugButton();
        engine::Dropdown& list = w.list("OutGameScenePanel/DropdownSpecialID");
        list.options.push_back("no such item");
        // The choice is a static member, so a new world alone cannot be relied on to clear what
        // the previous case chose.
        game::ItemSelect::_Sortie_02 = 0;
        list.setValue(c.entry);
        EXPECT_EQ(game::ItemSelect::_Sortie_02, c.sortie02) << c.entry;
    }
}

// From the middle of the stage the script moves on to just before its boss, which comes in once;
// past the boss nothing moves back, so it never comes twice.
TEST(DebugMenu, TheBossJumpMovesTheStageScriptOnToItsBossOnlyForward) {
    const struct {
        double from;
        bool moves;
    } cases[] = {{20, true}, {87, false}};
    for (const auto& c : cases) {
        DebugWorld w;
        w.frames(30);
        ASSERT_TRUE(w.stageScript().playing());
        w.stageScript().setTime(c.from);
        w.frames(1);
        // Read after the frame, which has already moved the script a little past the time set, so
        // that the case that must not move is compared with the true position.
        const double before = w.stageScript().time();
        w.menu().onOpenDebugButton();
        w.menu().onJumpBossBattle();
        EXPECT_FALSE(w.menuOpen());
        EXPECT_EQ(w.world.time().timeScale(), 1.0f);
        // No frame runs between the jump and this check, so the position is exact: 86 after a jump
        // from 20, and unchanged from a little over 87.
        EXPECT_NEAR(w.stageScript().time(), c.moves ? 86.0 : before, 1e-6) << c.from;
        EXPECT_TRUE(w.stageScript().playing());
        w.seconds(3);
        // Both cases expect one boss: from 20 the script reaches it after the jump, and from 87 it
        // came when the script was set past it.
        EXPECT_EQ(w.world.findAllWithTag("Ene101_Medamaya").size(), 1u) << c.from;
        w.menu().onOpenDebugButton();
        w.menu().onJumpBossBattle();
        w.seconds(3);
        EXPECT_EQ(w.world.findAllWithTag("Ene101_Medamaya").size(), 1u) << "a second jump, from " << c.from;
    }
}

// With no stage script to move, the jump logs the reason and returns with the menu still open,
// whereas a jump in the battle closes it.
TEST(DebugMenu, TheBossJumpOutsideTheBattleLeavesTheMenuOpen) {
    DebugWorld w("StageSelectScene");
    w.menu().onOpenDebugButton();
    w.menu().onJumpBossBattle();
    EXPECT_TRUE(w.menuOpen());
    EXPECT_TRUE(w.loggedContaining("no stage timeline"));
}

// Each shortcut closes the menu, and a pause that the battle's own popup holds stays.
TEST(DebugMenu, ShortcutsCloseTheMenuAndKeepThePausePopupsPause) {
    using Shortcut = void (game::DebugMenu::*)();
    const struct {
        Shortcut shortcut;
        const char* tag;  // what comes into the battle
    } cases[] = {{&game::DebugMenu::ItemTest01, "Item_ShootingStar"}, {&game::DebugMenu::ItemTest02, "Item_Shield"},
                 {&game::DebugMenu::ItemTest03, "Item_Recovery"},     {&game::DebugMenu::ItemTest04, "Item_Duvivozar"},
                 {&game::DebugMenu::ItemTest05, "Gimmick_Normal"},    {&game::DebugMenu::onJumpBossBattle, nullptr}};
    for (const auto& c : cases) {
        for (const bool paused : {false, true}) {
            DebugWorld w;
            w.frames(30);
            SCOPED_TRACE(std::string(c.tag ? c.tag : "boss jump") + (paused ? " over the pause" : ""));
            // The pause must come before the menu opens. The menu then finds the scale already at
            // 0 and has to leave it there on closing.
            if (paused) w.component<game::InGameUIManager>("UIManager").PauseOn();
            w.frames(1);
            w.menu().onOpenDebugButton();
            // The battle may already hold objects with this tag, so the test counts the increase.
            // The boss jump has no tag and skips the count.
            const std::size_t before = c.tag ? w.world.findAllWithTag(c.tag).size() : 0;
            (w.menu().*c.shortcut)();
            EXPECT_FALSE(w.menuOpen());
            EXPECT_EQ(w.world.time().timeScale(), paused ? 0.0f : 1.0f);
            if (c.tag) {
                EXPECT_EQ(w.world.findAllWithTag(c.tag).size(), before + 1);
            }
            // Catches a scale that is right at first but changed by something in the frames that
            // follow.
            w.seconds(1);
            EXPECT_EQ(w.world.time().timeScale(), paused ? 0.0f : 1.0f);
        }
    }
}

// The cut-in freezes the battle until its effect lets it go; closing the menu must not undo that.
TEST(DebugMenu, TheCutInShortcutStartsTheCutInAfterClosing) {
    DebugWorld w;
    w.frames(30);
    w.menu().onOpenDebugButton();
    w.menu().ItemTest06();
    EXPECT_FALSE(w.menuOpen());
    EXPECT_NE(w.world.find("CutIn"), nullptr);
    // The menu is closed and no popup is open, so this 0 comes from the cut-in. It depends on the
    // order: closing sets the scale to 1, and only a cut-in started after that can leave it at 0.
    EXPECT_EQ(w.world.time().timeScale(), 0.0f);
}

}  // namespace

namespace {

// Reports whatever rectangle the test puts in area, so the safe area can change between frames.
struct NotchedScreen : engine::SafeArea {
    engine::Rect area;
    engine::Rect safeArea() const override { return area; }
};

// The panel takes the safe area's corners as its anchors when the safe area changes, and only then.
TEST(DebugMenu, TheSafeAreaPanelFollowsTheSafeArea) {
    // Declared before the world so that it is destroyed after it; the world holds only a pointer
    // to it.
    NotchedScreen notch;
    DebugWorld w;
    auto& panel = w.component<engine::RectTransform>("DebugOverlay/SafeArea");
    EXPECT_EQ(panel.anchorMin, (engine::Vec2{0, 0}));
    EXPECT_EQ(panel.anchorMax, (engine::Vec2{1, 1}));
    // The two pairs are opposite corners, not a corner and a size. On a 1920 by 1080 screen they
    // give 96 / 1920 = 0.05 on the left, 1824 / 1920 = 0.95 on the right and 1026 / 1080 = 0.95 at
    // the top.
    notch.area = {{96, 0}, {1824, 1026}};
    w.world.provide<engine::SafeArea>(&notch);
    w.frames(1);
    EXPECT_FLOAT_EQ(panel.anchorMin.x, 0.05f);
    EXPECT_FLOAT_EQ(panel.anchorMin.y, 0.0f);
    EXPECT_FLOAT_EQ(panel.anchorMax.x, 0.95f);
    EXPECT_FLOAT_EQ(panel.anchorMax.y, 0.95f);
    // Moves the anchor by hand to a value the safe area would not give. If the panel were laid out
    // again each frame, it would jump back to 0.05.
    panel.anchorMin = {0.2f, 0.2f};
    w.frames(1);
    EXPECT_EQ(panel.anchorMin, (engine::Vec2{0.2f, 0.2f})) << "an unchanged safe area leaves the panel alone";
    w.world.provide<engine::SafeArea>(nullptr);
}

}  // namespace

namespace {

// The overlay carries the frame-rate, play-time and speed display over every scene.
TEST(DebugMenu, TheOverlayShowsTheFrameRatePlayTimeAndSpeedButton) {
    DebugWorld w;
    w.seconds(2);
    const std::string bar = "DebugOverlay/SafeArea/DebugSystem/";
    EXPECT_EQ(w.component<engine::Text>(bar + "Fps").text(), "[フレームレート]60.00fps");
    EXPECT_EQ(w.component<engine::Text>(bar + "PlayTime").text(), "[プレイ時間] 00:02");
    // Runs the call wired to the button in the overlay instead of the method itself, so a missing
    // or wrong wiring fails here too.
    w.component<engine::Button>(bar + "Speed").onClick.front().invoke(w.world);
    EXPECT_EQ(w.world.time().timeScale(), 2.0f);
    EXPECT_EQ(w.component<engine::Text>(bar + "Speed/Label").text(), "▶▶");
}

}  // namespace
