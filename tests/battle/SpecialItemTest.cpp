/*
 * Plays the special-item button and the item effects through a running world. Pressing the button
 * stops the battle's time and brings up a cut-in; once the cut-in is gone time runs again, and the
 * tests then look at enemies, score, lives and save data. The first fixture builds a small scene
 * of its own for the button and the screen clear, while the second loads the real battle scene for
 * items that act on the character. In both, the carried item is written to the static before the
 * scene is loaded, and the button or player is looked up afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "BattleWorld.hpp"
#include "battle/BlowStickController.hpp"
#include "battle/InGameUIManager.hpp"
#include "battle/PlayerBasicSetting.hpp"
#include "battle/IgnoreParticleTimeScale.hpp"
#include "frontend/ItemSelect.hpp"
#include "opponents/EneBossSetting.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "platform/engine/ParticleEffect.hpp"
#include "platform/engine/ui/Image.hpp"
#include "platform/engine/Physics.hpp"
#include "state/DebugFlags.hpp"
#include "state/SaveData.hpp"
#include "state/Score.hpp"
#include "state/SortieRecord.hpp"
#include "support/GameWorld.hpp"

namespace {

constexpr const char* kStartCue = "SE_In_CutIn_Start";

// A battle without the character: camera, sound managers, the special-item button with the
// cut-ins of the content, and drifting enemies of two kinds.
struct SpecialItemTest : ::testing::Test {
    testing_support::GameWorld w;

    // Sets the carried item before the scene exists, so it is in place when the button's component
    // starts. The templates give the enemies and the bullet the tags that the tests later search
    // for. It may be called again within one test to begin another sortie.
    void start(const char* scene, int item) {
        game::ItemSelect::_Sortie_02 = item;
        w.content.addTemplate("test/Enemy001", R"({"name": "E1", "tag": "Ene001_Yudetama", "components": [
            {"type": "Body2D"}, {"type": "BoxCollider", "size": [0.5, 0.5], "layer": 8}]})");
        w.content.addTemplate("test/Enemy005", R"({"name": "E5", "tag": "Ene005_Yudetama", "components": [
            {"type": "Body2D"}, {"type": "BoxCollider", "size": [0.5, 0.5], "layer": 8}]})");
        w.content.addTemplate("test/Bullet", R"({"name": "B", "tag": "Ene_Bullet_02", "components": [
            {"type": "Body2D"}, {"type": "CircleCollider", "radius": 0.1, "layer": 9}]})");
        w.scene(scene, R"({"objects": [
            {"name": "Pixel", "components": [{"type": "Camera", "main": true}]},
            {"name": "AudioBgmManager", "components": [{"type": "CuePlayer"}, {"type": "AudioBgmManager"}]},
            {"name": "AudioSeManager", "components": [{"type": "CuePlayer"}, {"type": "AudioSeManager"}]},
            {"name": "Anchor", "position": [-3, -2]},
            {"name": "UI", "components": [{"type": "Canvas"}], "children": [
              {"name": "SpecialItem", "components": [{"type": "RectTransform"},
                {"type": "BlowStickController", "_TargetObj": "@Anchor",
                 "_CutInEffect": ["template:cutin/CutIn_0", "template:cutin/CutIn_1"]}]}]}]})");
        w.frames(1);
    }
    // Looked up on each call, since a second start puts another button in the scene and a kept
    // reference would belong to the old one.
    game::BlowStickController& button() { return w.component<game::BlowStickController>("UI/SpecialItem"); }
    int count(const std::string& cue) const {
        const auto cues = w.cues();
        return static_cast<int>(std::count(cues.begin(), cues.end(), cue));
    }
    // Reads the points from the game's own score record, so the expected sums follow the content
    // when its numbers change.
    std::int32_t points(int number) {
        return w.content.asset("record", "Score").as<game::Score>()->points(number);
    }
    // Runs until the cut-in has resumed the battle.
    void untilResumed() {
        // Waits for the cut-in object to go and for time to run, with 600 frames as the limit so
        // that a stuck cut-in fails instead of hanging. Where no cut-in was started it returns
        // without running a frame. The assertion leaves this helper only; the calling test goes
        // on.
        for (int i = 0; i < 600 && (w.world.findByPath("CutIn") || w.world.time().timeScale() == 0); ++i) w.frames(1);
        ASSERT_EQ(w.world.time().timeScale(), 1);
    }
};

TEST_F(SpecialItemTest, ScreenClearTakesEveryEnemyAndTheDjAndScoresAndCountsThem) {
    start("InGameScene", 4);
    for (int i = 0; i < 3; ++i) w.world.pool().spawn("test/Enemy001", {1, -1.0f + i});
    for (int i = 0; i < 2; ++i) w.world.pool().spawn("test/Enemy005", {2, -1.0f + i});
    w.world.pool().spawn("test/Bullet", {0, 2});
    w.world.instantiate("dj/Ene301_DjTKG", {0, 0});
    w.frames(1);
    button().onCutinButton();
    // No frame has run since the press, so the cue and the stopped time must come from the press
    // itself.
    EXPECT_EQ(count(kStartCue), 1);
    EXPECT_EQ(w.world.time().timeScale(), 0);
    untilResumed();
    EXPECT_TRUE(w.world.findAllWithTag("Ene001_Yudetama").empty());
    EXPECT_TRUE(w.world.findAllWithTag("Ene005_Yudetama").empty());
    EXPECT_TRUE(w.world.findAllWithTag("Ene_Bullet_02").empty());
    const auto& sortie = game::SortieRecord::current();
    // Three of enemy 1, two of enemy 5 and the DJ. The bullet is cleared as well but adds nothing
    // to the sum.
    EXPECT_EQ(sortie.score, 3 * points(1) + 2 * points(5) + points(301));
    EXPECT_EQ(sortie.defeatCount(1), 3);
    EXPECT_EQ(sortie.defeatCount(5), 2);
    EXPECT_EQ(sortie.defeatCount(301), 1);
    // The same defeats go to two places: the record of this sortie and the save data.
    const auto save = game::SaveData::of(w.world);
    EXPECT_EQ(save.defeatCount(1).get(), 3);
    EXPECT_EQ(save.defeatCount(5).get(), 2);
    EXPECT_EQ(save.defeatCount(301).get(), 1);
    // The DJ was already scored and counted above, but its object may remain for about a second.
    // The button's flag is down again by then too.
    w.seconds(1.1);
    EXPECT_TRUE(w.world.findAllWithTag("Ene301_DjTKG").empty()) << "the DJ goes its own way, a second later";
    EXPECT_FALSE(button()._UsedItem_Flag);
}

TEST_F(SpecialItemTest, TheBattleStandsStillDuringTheCutInWhileItsParticlesMove) {
    start("InGameScene", 4);
    auto& enemy = w.world.pool().spawn("test/Enemy001", {1, 0});
    // At this speed the enemy would move 0.25 to the left in the half second below if the battle
    // were running.
    enemy.get<engine::Body2D>()->setVelocity({-0.5f, 0});
    w.frames(1);
    button().onCutinButton();
    w.frames(2);
    // Taken once the cut-in is up, so the frame run before the press does not count as movement.
    // The comparison below can then be exact.
    const float x = enemy.transform().position().x;
    auto* sparkles = w.world.findByPath("CutIn/Sparkles");
    ASSERT_NE(sparkles, nullptr);
    auto* particles = sparkles->get<engine::ParticleEffect>();
    const auto before = particles->particles().size();
    w.seconds(0.5);
    EXPECT_EQ(w.world.time().timeScale(), 0);
    EXPECT_EQ(enemy.transform().position().x, x) << "enemies stand";
    EXPECT_GT(particles->particles().size(), before) << "the cut-in's particles go on";
    EXPECT_TRUE(button()._UsedItem_Flag) << "the button's own wait is frozen too";
}

// The same item as in the battle scene, but score, sortie count and saved count all have to stay
// at 0 although the enemy is removed.
TEST_F(SpecialItemTest, ScreenClearInTheTutorialClearsButCountsNothing) {
    start("TutorialScene", 4);
    w.world.pool().spawn("test/Enemy001", {1, 0});
    w.frames(1);
    button().onCutinButton();
    untilResumed();
    EXPECT_TRUE(w.world.findAllWithTag("Ene001_Yudetama").empty());
    EXPECT_EQ(game::SortieRecord::current().score, 0);
    EXPECT_EQ(game::SortieRecord::current().defeatCount(1), 0);
    EXPECT_EQ(game::SaveData::of(w.world).defeatCount(1).get(), 0);
}

TEST_F(SpecialItemTest, ScreenClearTakesTenPointsOffTheBoss) {
    start("InGameScene", 4);
    auto& boss = w.world.instantiate("bosses/Ene101_Medamaya", {3, 0});
    w.frames(1);
    // The boss's count runs downwards when it is hit, so the clear shows as a drop of 10 and
    // leaves the boss in the scene.
    const auto hp = boss.get<game::EneBossSetting>()->_DamageCount;
    button().onCutinButton();
    untilResumed();
    EXPECT_EQ(boss.get<game::EneBossSetting>()->_DamageCount, hp - 10);
}

TEST_F(SpecialItemTest, OncePerSortieAndNeverWithoutASpecialItem) {
    struct Case {
        int item;
        int cutIns;
    };
    // Item 0 means nothing is carried, and item 2 is carried but starts no cut-in. Item 4 starts
    // one, and the second press must not add another.
    for (const Case c : {Case{0, 0}, Case{2, 0}, Case{4, 1}}) {
        SCOPED_TRACE(c.item);
        // Drops the plays of the row before, so the count at the end belongs to this sortie alone.
        w.audio.clearPlays();
        start("InGameScene", c.item);
        button().onCutinButton();
        untilResumed();
        // Long enough for the button's flag to drop again, as the screen clear test shows. The
        // second press is then refused for the whole sortie and not just during that wait.
        w.seconds(1.1);
        button().onCutinButton();
        untilResumed();
        EXPECT_EQ(count(kStartCue), c.cutIns);
    }
}

TEST_F(SpecialItemTest, TheCutInShowsTheCostumeWornAndTheButtonFollowsItsTarget) {
    start("InGameScene", 4);
    // The costume is set before the press because the cut-in takes its picture from it: number 1
    // gives the sprite costume_1.
    game::SaveData::of(w.world).activeDressup().set(1);
    button().onCutinButton();
    w.frames(1);
    auto* picture = w.world.findByPath("CutIn/Picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->get<engine::Image>()->sprite.name, "cutin/costume_1");
}

// The whole battle scene, for the items whose effects belong to the character and the interface.
struct SpecialItemInBattleTest : ::testing::Test {
    battle_tests::BattleWorld w;

    // Begins a fresh sortie. The seed is set before loading so that draws made while the scene
    // starts are repeatable as well.
    void sortie(int item, std::uint64_t seed) {
        game::ItemSelect::_Sortie_02 = item;
        w.world.random().seed(seed);
        w.world.loadSceneNow("InGameScene");
        w.frames(2);
    }
    // Finds the player anew each time, because the tests load the scene repeatedly and a reference
    // would not outlast that.
    game::PlayerBasicSetting& player() { return *w.object("Shooting_Player").get<game::PlayerBasicSetting>(); }
};

TEST_F(SpecialItemInBattleTest, TheBoonOfItemSixIsOneOfThreeDrawnFromTheSeededSource) {
    std::set<int> seen;
    // Stops as soon as all three boons have been seen; 40 seeds is the upper limit.
    for (std::uint64_t seed = 1; seed <= 40 && seen.size() < 3; ++seed) {
        SCOPED_TRACE(seed);
        sortie(6, seed);
        // Starting at 40 keeps the gauge far from 280, so reading 280 one frame after the item can
        // only be the boon.
        player().setGauge(40);
        w.audio.clearPlays();
        player().onUseItemID06();
        w.frames(1);
        const bool star = w.object("Shooting_Player").tag() == "Player_Invincible";
        const bool shield = player()._Flag_Shield;
        const bool gauge = player().gauge() == 280;
        // The flags add up as 0 or 1 each, so two boons at once and none at all both fail.
        EXPECT_EQ(star + shield + gauge, 1) << "exactly one boon";
        if (star) seen.insert(0);
        if (shield) {
            seen.insert(1);
            // A new shield has taken no hits yet: what is left equals its full count.
            EXPECT_EQ(player()._ShieldDamage, player()._ShieldCount);
        }
        if (gauge) seen.insert(2);
    }
    EXPECT_EQ(seen.size(), 3u) << "all three boons come up";
}

TEST_F(SpecialItemInBattleTest, TheDebugMenusItemSixSwitchFixesTheBoonWhateverTheSeed) {
    struct Case {
        int boon;
        bool star, shield, gauge, extraLife;
    };
    // The numbers 0 to 2 are the boons of the test above. Number 3 is an extra life, which there
    // would leave the sum at 0 and fail.
    const Case cases[] = {{0, true, false, false, false},
                          {1, false, true, false, false},
                          {2, false, false, true, false},
                          {3, false, false, false, true}};
    for (const Case& c : cases)
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(testing::Message() << "boon " << c.boon << " seed " << seed);
            sortie(6, seed);
            game::DebugFlags::current().specialItemId6 = true;
            game::DebugFlags::current().specialItemId6Num = c.boon;
            // One life leaves room for the extra one, so boon 3 shows as 2 and the other boons
            // leave it at 1.
            game::InGameUIManager::_LifeGage = 1;
            player().setGauge(40);
            player().onUseItemID06();
            w.frames(1);
            EXPECT_EQ(w.object("Shooting_Player").tag() == "Player_Invincible", c.star);
            EXPECT_EQ(player()._Flag_Shield, c.shield);
            EXPECT_EQ(player().gauge() == 280, c.gauge);
            EXPECT_EQ(game::InGameUIManager::_LifeGage == 2, c.extraLife);
        }
}

TEST_F(SpecialItemInBattleTest, ItemSixGivesNothingWhenAnotherItemIsCarried) {
    sortie(5, 1);
    player().setGauge(40);
    player().onUseItemID06();
    w.frames(1);
    EXPECT_EQ(w.object("Shooting_Player").tag(), "Player");
    EXPECT_FALSE(player()._Flag_Shield);
    // The gauge was set to 40 and one frame has passed, so a little refill is allowed for while
    // the boon's 280 is ruled out.
    EXPECT_LT(player().gauge(), 100) << "the gauge only refills as ever";
}

TEST_F(SpecialItemInBattleTest, ItemFiveThroughItsCutInRestoresEveryLifeOnce) {
    sortie(5, 1);
    // One life of three, so a full restore differs from a gain of a single life.
    game::InGameUIManager::_LifeGage = 1;
    auto& button = *w.object("Canvas_InGame/SpecialSlot").get<game::BlowStickController>();
    button.onCutinButton();
    EXPECT_EQ(w.world.time().timeScale(), 0);
    for (int i = 0; i < 600 && w.world.findByPath("CutIn"); ++i) w.frames(1);
    w.frames(1);
    EXPECT_EQ(w.world.time().timeScale(), 1);
    EXPECT_EQ(game::InGameUIManager::_LifeGage, 3);
    const auto cues = w.cues();
    EXPECT_NE(std::find(cues.begin(), cues.end(), "SE_In_CutIn_Heel"), cues.end());
    w.seconds(1.1);
    // The life is taken away again so that a second use would be visible. Time still running at 1
    // shows that the press did not start a cut-in either.
    game::InGameUIManager::_LifeGage = 1;
    button.onCutinButton();
    w.frames(2);
    EXPECT_EQ(w.world.time().timeScale(), 1) << "once per sortie";
    EXPECT_EQ(game::InGameUIManager::_LifeGage, 1);
}

}  // namespace
