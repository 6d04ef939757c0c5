/*
 * Plays the development battle scene from its choice panel through the fight to the restart of the
 * scene. Each test builds a DebugBattle, which loads the scene and runs it until the panel has
 * opened and stopped the time; enter() then fills in the boss and the two items and confirms them.
 * The results are read from the panel, the time scale, the log, the boss found by its tag and the
 * static fields of ItemSelect, which belong to no single world.
 */
#include <gtest/gtest.h>

#include <string>

#include "battle/BlowStickController.hpp"
#include "battle/DebugBattleInitializer.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "frontend/ItemSelect.hpp"
#include "opponents/EneBossSetting.hpp"
#include "support/GameWorld.hpp"

namespace {

using testing_support::GameWorld;

// The development battle scene of the game's content, with a stand-in boss to choose unless the
// scene's own bosses are asked for.
struct DebugBattle : GameWorld {
    explicit DebugBattle(bool ownBosses = false) {
        content.addTemplate("test/Boss", R"({"name": "TestBoss", "tag": "Ene101_Medamaya"})");
        world.loadSceneNow("DebugBattleScene");
        // The list can only be replaced once the scene has made the driver. It then holds one
        // boss, so 0 is the only number that starts a fight.
        if (!ownBosses) driver()._BossEnemy = {{"test/Boss"}};
        seconds(0.25);
        frames(1);
    }
    game::DebugBattleInitializer& driver() { return component<game::DebugBattleInitializer>("DebugBattleInitializer"); }
    // The path is appended as it stands: "" means the panel itself, "/NotInput" the warning inside
    // it.
    bool shown(const std::string& path) { return object("SelectPanel/Panel" + path).activeInHierarchy(); }
    void enter(const char* boss, const char* item, const char* special) {
        component<engine::InputField>("SelectPanel/Panel/BossID").setText(boss);
        component<engine::InputField>("SelectPanel/Panel/ItemID01").setText(item);
        component<engine::InputField>("SelectPanel/Panel/ItemID02").setText(special);
        driver().StageInitializer();
    }
};

TEST(DebugBattle, ThePanelFreezesTheSceneAfterAQuarterSecond) {
    DebugBattle w;
    EXPECT_TRUE(w.shown(""));
    EXPECT_EQ(w.world.time().timeScale(), 0.0f);
    EXPECT_EQ(w.component<engine::Text>("Canvas_InGame/Time/Value").text(), "00:00:00");
    EXPECT_EQ(w.store.getInt("GameScoreResetKey"), 0);
    EXPECT_TRUE(w.store.hasKey("GameScoreResetKey"));
}

TEST(DebugBattle, NegativeOrNonNumericFieldsStartNoFight) {
    // A negative number brings up the warning; text that is not a whole number, "1.5" and the
    // empty field included, is turned down without one.
    const struct {
        const char *boss, *item, *special;
        bool warning;
    } cases[] = {{"-1", "0", "0", true}, {"0", "-2", "4", true}, {"0", "1", "-4", true},
                 {"abc", "0", "0", false}, {"0", "1.5", "0", false}, {"0", "", "4", false}};
    for (const auto& c : cases) {
        DebugBattle w;
        // 7 is entered in none of the cases, so finding it afterwards shows that a refused entry
        // left the earlier choice alone.
        game::ItemSelect::_Sortie_01 = 7;
        w.enter(c.boss, c.item, c.special);
        EXPECT_EQ(w.shown("/NotInput"), c.warning) << c.boss << " " << c.item << " " << c.special;
        EXPECT_TRUE(w.shown("")) << c.boss << " " << c.item << " " << c.special;
        EXPECT_EQ(w.world.time().timeScale(), 0.0f);
        EXPECT_EQ(game::ItemSelect::_Sortie_01, 7);
        EXPECT_EQ(w.world.findWithTag("Ene101_Medamaya"), nullptr);
    }
}

TEST(DebugBattle, AValidChoiceStartsTheFightWithThoseItems) {
    DebugBattle w;
    w.enter("0", "2", "5");
    EXPECT_FALSE(w.shown(""));
    EXPECT_EQ(w.world.time().timeScale(), 1.0f);
    EXPECT_EQ(game::ItemSelect::_Sortie_01, 2);
    EXPECT_EQ(game::ItemSelect::_Sortie_02, 5);
    const engine::GameObject* boss = w.world.findWithTag("Ene101_Medamaya");
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(boss->transform().position(), w.object("DebugBattleInitializer").transform().position());
}

// The character and the special-item button started before the panel chose; the choice must
// still reach the charge and the cut-in.
TEST(DebugBattle, TheChosenItemsReachTheCharacterAndTheSpecialItemButton) {
    // Of the items tried, only 3 shortens the charge, from 1.5 to 1.0; taking the half second off
    // twice would leave 0.5.
    const struct {
        const char *item, *special;
        float chargeTime;
    } cases[] = {{"3", "6", 1.0f}, {"1", "4", 1.5f}, {"0", "0", 1.5f}};
    for (const auto& c : cases) {
        DebugBattle w;
        auto& player = w.component<game::PlayerBasicSetting>("Shooting_Player");
        w.enter("0", c.item, c.special);
        w.enter("0", c.item, c.special);  // a second confirmation must not shorten the charge again
        EXPECT_EQ(player._ID_SelectItem01, std::stoi(c.item)) << c.item;
        EXPECT_FLOAT_EQ(player._ChargeTime, c.chargeTime) << c.item;
        EXPECT_EQ(w.component<game::BlowStickController>("Canvas_InGame/SpecialSlot")._PlaySortie02, std::stoi(c.special))
            << c.special;
    }
}

TEST(DebugBattle, ABossNumberPastTheListStartsNothingAndSaysSo) {
    DebugBattle w;
    // 3 is not negative, so the panel accepts it and closes; it is the list, holding boss 0 alone,
    // that has nothing for it.
    w.enter("3", "0", "0");
    EXPECT_FALSE(w.shown(""));
    EXPECT_EQ(w.world.findWithTag("Ene101_Medamaya"), nullptr);
    EXPECT_TRUE(w.loggedContaining("no boss 3"));
}

TEST(DebugBattle, TheSceneStartsAgainAfterTheFight) {
    DebugBattle w;
    w.enter("0", "0", "0");
    w.driver().EndBossBattle();
    w.seconds(2.2);
    EXPECT_NE(w.world.findWithTag("Ene101_Medamaya"), nullptr);  // not yet: 0.5 + 1.5 + 0.25 s
    w.seconds(0.1);
    // The scene's name is the same before and after a restart, so it is the missing boss below
    // that shows the restart.
    EXPECT_EQ(w.world.activeSceneName(), "DebugBattleScene");
    EXPECT_EQ(w.world.findWithTag("Ene101_Medamaya"), nullptr);  // the scene was built afresh
}

// Each of the scene's bosses can be chosen, and its fall ends the fight: the scene starts again.
TEST(DebugBattle, EachOfTheThreeBossesFightsAndItsFallRestartsTheScene) {
    const char* bosses[] = {"Ene101_Medamaya", "Ene102_Princess", "Ene103_Carbonara"};
    for (int b = 0; b < 3; ++b) {
        // The standing round runs as long without a blow, and shows that the fall, not the passing
        // time, restarts the scene.
        for (const bool defeated : {false, true}) {
            SCOPED_TRACE(std::string(bosses[b]) + (defeated ? " defeated" : " standing"));
            DebugBattle w(true);
            w.enter(std::to_string(b).c_str(), "0", "0");
            engine::GameObject* boss = w.world.findWithTag(bosses[b]);
            ASSERT_NE(boss, nullptr);
            for (const char* other : bosses) {
                if (other != bosses[b]) {
                    EXPECT_EQ(w.world.findWithTag(other), nullptr) << other;
                }
            }
            w.world.createObject("Marker");  // belongs to this run of the scene only
            w.seconds(1);
            auto* setting = boss->get<game::EneBossSetting>();
            // The cap of 100 blows ends the loop if the boss will not fall; the check after it
            // then fails.
            for (int blow = 0; defeated && !setting->defeated() && blow < 100; ++blow) {
                setting->CutinDamage();
                w.frames(1);
            }
            ASSERT_EQ(setting->defeated(), defeated);
            // A restart takes the boss away with the old scene, so neither boss nor setting may be
            // used from here on.
            w.seconds(20);
            EXPECT_EQ(w.world.findByPath("Marker") == nullptr, defeated);
            EXPECT_EQ(w.world.activeSceneName(), "DebugBattleScene");
        }
    }
}

}  // namespace
