#include <gtest/gtest.h>

#include "debug/DebugMenu.hpp"
#include "debug/DebugRegistration.hpp"
#include "debug/InGameDebugSystem.hpp"
#include "platform/engine/Physics.hpp"
#include "support/GameWorld.hpp"

namespace {

using testing_support::GameWorld;

// The game's battle with the development overlay over it, as `pokotama --dev` shows it.
struct DebugWorld : GameWorld {
    DebugWorld() {
        game::registerDebugTools();
        world.loadSceneNow("InGameScene");
        world.keepAcrossScenes(world.instantiate("debug/DebugOverlay", {}));
        frames(2);
    }
    game::DebugMenu& menu() { return component<game::DebugMenu>("DebugOverlay"); }
    void type(const std::string& field, const std::string& text) {
        component<engine::InputField>("DebugOverlay/MenuPanel/" + field).setText(text);
    }
};

TEST(DebugMenu, OpeningPausesAndClosingKeepsAPauseThatAPopupHolds) {
    const struct {
        const char* popup;  // an active object of this name when the menu closes, or none
        float scaleAfterClose;
    } cases[] = {{nullptr, 1.0f}, {"PausePopup", 0.0f}, {"GameOverPopup", 0.0f}};
    for (const auto& c : cases) {
        DebugWorld w;
        if (c.popup) w.world.createObject(c.popup);
        w.menu().onOpenDebugButton();
        EXPECT_EQ(w.world.time().timeScale(), 0.0f);
        EXPECT_TRUE(w.object("DebugOverlay/MenuPanel").activeSelf());
        EXPECT_TRUE(w.object("DebugOverlay/MenuPanel").activeInHierarchy());
        w.menu().onCloseDebugButton();
        EXPECT_EQ(w.world.time().timeScale(), c.scaleAfterClose) << (c.popup ? c.popup : "no popup");
        EXPECT_FALSE(w.object("DebugOverlay/MenuPanel").activeSelf());
    }
}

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
        EXPECT_EQ(w.component<engine::Text>("DebugOverlay/MenuPanel/Points").text(),
                  std::string(9 - std::to_string(c.points).size(), '0') + std::to_string(c.points));
    }
}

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
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE003"), 14);
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE301"), 10);
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE009"), 4);  // not one of the twelve
    w.menu().onDeleteEneDefeatMax();
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE003"), 0);
    EXPECT_EQ(w.store.getInt("DEFEAT_ENE102"), 0);

    w.menu().GetDeressupAll();
    EXPECT_EQ(w.store.getInt("DRESSUP_ID_03"), 1);
    EXPECT_FALSE(w.store.hasKey("DRESSUP_ID_04"));
    w.menu().onDebugDeleteAllDressup();
    EXPECT_FALSE(w.store.hasKey("DRESSUP_ID_01"));

    w.store.setInt("STAGE_SCORE_ID_06_05", 900);
    w.menu().OnDebudDeleteAllMyScore();
    EXPECT_FALSE(w.store.hasKey("STAGE_SCORE_ID_06_05"));

    w.menu().MaxShootGageOn();
    EXPECT_EQ(w.store.getInt("DebugMaxShootGage"), 1);
    EXPECT_TRUE(w.object("DebugOverlay/MenuPanel/Flag02").activeSelf());
    w.menu().MaxShootGageOff();
    EXPECT_EQ(w.store.getInt("DebugMaxShootGage"), 0);

    w.store.setString("USER_NAME", "たまご");
    w.menu().onDebugAllDeleteSaveData();
    EXPECT_TRUE(w.store.keys().empty());
}

TEST(DebugMenu, TheOverlayOutlivesASceneChange) {
    DebugWorld w;
    w.menu().onTransitionTutorialScene();
    w.frames(1);
    EXPECT_EQ(w.world.activeSceneName(), "TutorialScene");
    EXPECT_NE(w.world.findByPath("DebugOverlay"), nullptr);
}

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
        bool colliderAfter;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        DebugWorld w;
        w.frames(30);
        engine::GameObject& player = w.object("Shooting_Player");
        auto* collider = player.get<engine::Collider2D>();
        ASSERT_NE(collider, nullptr);
        ASSERT_TRUE(w.content.parseCall({{"target", "@Shooting_Player"}, {"call", "PlayerBasicSetting.PlayerEneDamage"}}, "test")
                        .invoke(w.world));
        w.frames(2);
        if (c.invincible) w.menu().MutekiOn();
        w.seconds(2);
        EXPECT_EQ(collider->enabled(), c.colliderAfter) << (c.invincible ? "invincible" : "vulnerable");
    }
}

}  // namespace
