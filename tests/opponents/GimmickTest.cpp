/*
 * Checks the things that drift through a stage: meteors, shells and cactus flowers that react to
 * shots, and the pickups they release. The game's own templates are used for these, with a few
 * small ones added where a case needs special settings. Contacts mostly go through hit, which
 * places a tagged object on the gimmick, lets the physics step see it and removes it again, so
 * that one hit can't run into the next. Results are read from cues, tags, pool sizes and active
 * objects. Cues add up over a whole test, so loops compare with a count taken beforehand.
 */
#include <gtest/gtest.h>

#include "OpponentWorld.hpp"
#include "frontend/StageSelectManager.hpp"
#include "opponents/ItemMoveConfig.hpp"
#include "opponents/ObjMeteorSetting.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/ContentError.hpp"

using opponent_tests::OpponentWorld;
using opponent_tests::velocityOf;

namespace {

constexpr const char* kSpark = "SE_In_Ene_Zako_Destroy";
constexpr const char* kAppear = "SE_In_Item_Appear";
// The tags that count as a hit on a gimmick. The last one also collects pickups, which matters
// where an item lies on the spot being hit.
const char* const kHits[] = {"Player_Bullet_01", "Player_Bullet_02", "Player_Invincible"};

struct GimmickTest : ::testing::Test {
    OpponentWorld w;

    int count(const std::string& cue) const {
        int n = 0;
        for (const auto& c : w.cues()) n += c == cue;
        return n;
    }
    // Items sent back to the pool must not be counted here: the case with two hits in one step
    // expects exactly two shields in each round, after despawning those of the round before.
    std::size_t active(const std::string& tag) const { return w.world.findAllWithTag(tag).size(); }
    // Something of `tag` touches the gimmick in the next physics step and is gone again after it.
    void hit(engine::GameObject& gimmick, const std::string& tag) {
        engine::GameObject& toucher = w.touch(tag, gimmick.transform().position());
        w.frames(2);
        w.world.destroy(toucher);
        // One more frame after the removal, so that changes that come a frame after the hit, such
        // as the tag of an opened shell, are in place when hit returns.
        w.frames(1);
    }
    // Counts the bursts by object name, and just those still active.
    std::size_t effects() const {
        std::size_t n = 0;
        for (const auto& o : w.world.objects()) n += o->activeInHierarchy() && o->name() == "EnemyDestroy";
        return n;
    }
};

TEST_F(GimmickTest, PlainAndHardMeteorsSparkOnEveryHitAndStay) {
    for (const char* kind : {"gimmicks/Meteor", "gimmicks/MeteorHard"}) {
        SCOPED_TRACE(kind);
        engine::GameObject& meteor = w.spawn(kind, {0, 0});
        const std::string tag = meteor.tag();
        // The second kind starts with the three sparks of the first already in the list, so the
        // difference is what has to be 3.
        const int before = count(kSpark);
        for (const char* shot : kHits) hit(meteor, shot);
        hit(meteor, "Ene_Bullet_01");  // not a hit
        EXPECT_EQ(count(kSpark) - before, 3);
        EXPECT_TRUE(meteor.activeSelf());
        EXPECT_EQ(meteor.tag(), tag);
        w.world.pool().despawn(meteor);
    }
    EXPECT_GE(effects(), 1u) << "each spark leaves its burst";
}

TEST_F(GimmickTest, EveryGimmickAndPickupLeavesThroughTheBoundaryWithoutACue) {
    const char* kinds[] = {"gimmicks/Meteor",       "gimmicks/MeteorHard",       "gimmicks/Bubble",
                           "gimmicks/ItemMeteor",   "gimmicks/Shell",            "gimmicks/CactusFlower",
                           "items/Item_ShootingStar", "items/Item_Shield",       "items/Item_Recovery",
                           "items/Item_Duvivozar"};
    for (const char* kind : kinds) {
        SCOPED_TRACE(kind);
        engine::GameObject& o = w.spawn(kind, {1, 1});
        // Taken after the spawn, so that a cue played on appearing would not be mistaken for one
        // played on leaving.
        const std::size_t cues = w.cues().size();
        hit(o, "Respawn");
        EXPECT_FALSE(o.activeSelf());
        EXPECT_EQ(w.world.pool().size(kind), 1u) << "back in the pool";
        EXPECT_EQ(w.cues().size(), cues);
    }
}

TEST_F(GimmickTest, AnItemMeteorBreaksOnceReleasingItsOwnItemAndIsNotReused) {
    struct Case {
        const char* kind;
        const char* itemTag;
    };
    const Case cases[] = {{"gimmicks/ItemMeteor", "Item_ShootingStar"},
                          {"gimmicks/ItemMeteor_Shield", "Item_Shield"},
                          {"gimmicks/ItemMeteor_Recovery", "Item_Recovery"},
                          {"gimmicks/ItemMeteor_Duvivozar", "Item_Duvivozar"}};
    float x = -3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // The meteors stand at x = -1.5, 0, 1.5 and 3, so the position of a released item shows
        // that it came out of this meteor.
        x += 1.5f;
        engine::GameObject& meteor = w.spawn(c.kind, {x, -1});
        const int appear = count(kAppear);
        hit(meteor, "Player_Bullet_01");
        EXPECT_EQ(count(kAppear) - appear, 1);
        EXPECT_FALSE(meteor.activeSelf());
        // Unlike a gimmick that leaves through the boundary, which stays in the pool with a size
        // of 1, a broken meteor is no longer counted at all.
        EXPECT_EQ(w.world.pool().size(c.kind), 0u) << "broken meteors stay out of the pool";
        const auto items = w.world.findAllWithTag(c.itemTag);
        ASSERT_EQ(items.size(), 1u);
        // The item may have drifted a little in the frames since the hit, hence the tolerance.
        EXPECT_NEAR(items[0]->transform().position().x, x, 0.1f);
        w.world.pool().despawn(*items[0]);
    }
}

TEST_F(GimmickTest, AnItemMeteorCarryingNothingStillBreaksWithCueAndEffect) {
    w.content.addTemplate("test/EmptyMeteor", R"({"base": "gimmicks/ItemMeteor",
        "set": {"": {"ObjMeteorSetting": {"_ItemName": "None"}}}})");
    engine::GameObject& meteor = w.spawn("test/EmptyMeteor");
    hit(meteor, "Player_Bullet_02");
    EXPECT_EQ(count(kAppear), 1);
    EXPECT_EQ(effects(), 1u);
    EXPECT_FALSE(meteor.activeSelf());
    for (const char* tag : {"Item_ShootingStar", "Item_Shield", "Item_Recovery", "Item_Duvivozar"}) EXPECT_EQ(active(tag), 0u);
}

TEST_F(GimmickTest, TwoHitsInOneStepOnAMeteorOrAClosedShellReleaseTwoItems) {
    for (const char* kind : {"gimmicks/ItemMeteor_Shield", "gimmicks/Shell_Shield"}) {
        SCOPED_TRACE(kind);
        engine::GameObject& gimmick = w.spawn(kind, {0, 0});
        w.frames(1);
        // Both shots are placed before the world advances, so their contacts fall into the same
        // physics step, before the break or the opening caused by the first can shut out the
        // second. Each contact releases an item.
        engine::GameObject& a = w.touch("Player_Bullet_01", {0, 0});
        engine::GameObject& b = w.touch("Player_Bullet_02", {0, 0});
        w.frames(2);
        EXPECT_EQ(active("Item_Shield"), 2u);
        for (auto* item : w.world.findAllWithTag("Item_Shield")) w.world.pool().despawn(*item);
        w.world.destroy(a);
        w.world.destroy(b);
        w.world.pool().despawn(gimmick);
        w.frames(1);
    }
}

TEST_F(GimmickTest, AShellOpensOnceThenLetsEverythingPassAndClosesAgainAtItsNextSpawn) {
    engine::GameObject& shell = w.spawn("gimmicks/Shell_Recovery", {0, 0});
    EXPECT_EQ(shell.tag(), "Gimmick_ItemMeteorAnimation");
    hit(shell, "Player_Bullet_01");
    EXPECT_EQ(active("Item_Recovery"), 1u);
    EXPECT_EQ(shell.tag(), "Gimmick_NoDamage") << "open from the frame after the hit";
    EXPECT_TRUE(shell.get<engine::Animator>()->getBool("Shot"));
    EXPECT_TRUE(shell.activeSelf()) << "the open shell drifts on";
    // Neither shot may release a second item or strike a spark: the tag the shell took on when it
    // opened makes it count as harmless.
    hit(shell, "Player_Bullet_02");
    hit(shell, "Player_Invincible");
    EXPECT_EQ(count(kAppear), 1);
    EXPECT_EQ(count(kSpark), 0);

    // The shell goes back to the pool while open, so the closed tag seen below must have been
    // restored by the new spawn.
    hit(shell, "Respawn");
    engine::GameObject& again = w.spawn("gimmicks/Shell_Recovery", {0, 0});
    EXPECT_EQ(&again, &shell) << "the pool hands the same copy out";
    EXPECT_EQ(again.tag(), "Gimmick_ItemMeteorAnimation");
}

TEST_F(GimmickTest, AnUnopenedShellKeepsItsTagThroughTheBoundary) {
    engine::GameObject& shell = w.spawn("gimmicks/Shell", {0, 0});
    hit(shell, "Respawn");
    EXPECT_EQ(shell.tag(), "Gimmick_ItemMeteorAnimation");
    // Leaving unopened is not an opening: the flag has to be as untouched as the tag.
    EXPECT_TRUE(shell.get<game::ObjMeteorSetting>()->_Shell_Flag);
}

TEST_F(GimmickTest, ACactusFlowerGivesExactlyOneItemPerAppearance) {
    engine::GameObject& cactus = w.spawn("gimmicks/CactusFlower_Duvivozar", {0, 0});
    // Four hits, the last with the first tag again: one releases the item and the other three
    // spark.
    for (int i = 0; i < 4; ++i) hit(cactus, kHits[i % 3]);
    EXPECT_EQ(count(kAppear), 1);
    EXPECT_EQ(count(kSpark), 3) << "later hits spark";
    // At most one, not exactly one: the third hit is Player_Invincible, which may collect the item
    // if it is still close to the cactus.
    EXPECT_LE(active("Item_Duvivozar"), 1u);
    EXPECT_TRUE(cactus.get<engine::Animator>()->getBool("Shot"));
    hit(cactus, "Respawn");
    for (auto* item : w.world.findAllWithTag("Item_Duvivozar")) w.world.pool().despawn(*item);
    engine::GameObject& again = w.spawn("gimmicks/CactusFlower_Duvivozar", {0, 0});
    hit(again, "Player_Bullet_01");
    EXPECT_EQ(count(kAppear), 2) << "a new appearance holds a new item";
}

TEST_F(GimmickTest, APickupVanishesOnTheCharacterOrTheBoundaryButNotOnShots) {
    struct Case {
        const char* other;
        bool vanishes;
    };
    const Case cases[] = {{"Player", true},           {"Player_Invincible", true}, {"Respawn", true},
                          {"Player_Bullet_01", false}, {"Player_Bullet_02", false}, {"Ene001_Yudetama", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other);
        engine::GameObject& item = w.spawn("items/Item_Shield", {0, 0});
        hit(item, c.other);
        EXPECT_EQ(item.activeSelf(), !c.vanishes);
        // Sends an uncollected item back, so that the next case has a single item at the origin.
        if (item.activeSelf()) w.world.pool().despawn(item);
    }
}

TEST_F(GimmickTest, TheStarFliesLevelAndTheOtherItemsKeepTheSpinningMeteorsAngle) {
    for (const char* kind : {"gimmicks/ItemMeteor", "gimmicks/ItemMeteor_Shield"}) {
        engine::GameObject& meteor = w.spawn(kind, {0, 0});
        // Set just before the break; an item that copied the angle would now show about 40
        // degrees, one that flies level shows 0.
        meteor.transform().setRotation(40);
        engine::GameObject& shot = w.touch("Player_Bullet_01", {0, 0});
        w.frames(2);
        w.world.destroy(shot);
    }
    const float spun = w.world.findAllWithTag("Item_Shield").at(0)->transform().rotation();
    EXPECT_NEAR(w.world.findAllWithTag("Item_ShootingStar").at(0)->transform().rotation(), 0, 1e-3);
    // A meteor turns by 5 degrees a frame, so in the two frames up to the break the angle can grow
    // from 40 to 50 at most.
    EXPECT_GE(spun, 40) << "the angle when it broke, a spin step or two after it was set";
    EXPECT_LE(spun, 50);
}

TEST_F(GimmickTest, ASpinningMeteorKeepsSpinningWhileTheGameIsPaused) {
    engine::GameObject& meteor = w.spawn("gimmicks/Meteor", {0, 0});
    w.frames(1);
    w.world.time().setTimeScale(0);
    const float before = meteor.transform().rotation();
    w.frames(3);
    // Three frames at 5 degrees each: the spin goes by frames and not by game time, which stands
    // still at a time scale of 0.
    EXPECT_NEAR(meteor.transform().rotation(), before + 15, 1e-3);
}

TEST_F(GimmickTest, TheDriftSpeedIsChosenByTheStageAtEverySpawn) {
    // A different speed for each stage, so that the measured velocity tells which setting was
    // picked.
    w.content.addTemplate("test/Drifter", R"({"name": "Drifter", "components": [{"type": "Body2D"},
        {"type": "ItemMoveConfig", "_MoveDirection": "Left", "_WaitMoveTime": 0.5, "_MoveSpeed_Out": 9,
         "_MoveSpeed_Stage01": 1, "_MoveSpeed_Stage02": 2, "_MoveSpeed_Stage03": 3, "_MoveSpeed_Stage04": 4,
         "_MoveSpeed_Stage05": 5, "_MoveSpeed_Stage06": 6}]})");
    struct Case {
        int stage;
        float speedFactor;
    };
    // Stages 0 to 5 take the settings Stage01 to Stage06; a number outside that range, such as 6
    // or -1, falls back to _MoveSpeed_Out, which is 9.
    const Case cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 6}, {6, 9}, {-1, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stage);
        // Set before the spawn, because that is when the speed is chosen.
        game::StageSelectManager::_PlayGameStageNumber = c.stage;
        engine::GameObject& d = w.spawn("test/Drifter");
        EXPECT_EQ(velocityOf(d), engine::Vec2(0, 0));
        w.seconds(0.45);
        EXPECT_EQ(velocityOf(d), engine::Vec2(0, 0)) << "still waiting";
        w.seconds(0.1);
        // Stage 2, for example, has speed 3: -10 * 3 * 0.25 = -7.5.
        EXPECT_NEAR(velocityOf(d).x, -10 * c.speedFactor * 0.25f, 1e-4);
        EXPECT_EQ(velocityOf(d).y, 0);
        w.world.pool().despawn(d);  // the next case reuses this copy: the factor must not compound
    }
}

TEST_F(GimmickTest, AnUnknownItemNameIsAContentErrorAndAMissingTemplateIsReported) {
    w.content.addTemplate("test/BadItem", R"({"base": "gimmicks/ItemMeteor",
        "set": {"": {"ObjMeteorSetting": {"_ItemName": "Banana"}}}})");
    EXPECT_THROW(w.spawn("test/BadItem"), engine::ContentError);

    // The list holds just the star's template while the item asked for is Recovery. The mismatch
    // is logged and does not throw, and the star must not be released in its place.
    w.content.addTemplate("test/NoTemplates", R"({"name": "NoTemplates", "tag": "Gimmick_ItemMeteor", "components": [
        {"type": "Body2D"}, {"type": "CircleCollider", "radius": 0.3},
        {"type": "ObjMeteorSetting", "_ItemName": "Recovery", "_ReinforcedItem": ["template:items/Item_ShootingStar"]}]})");
    engine::GameObject& meteor = w.spawn("test/NoTemplates");
    w.frames(1);
    EXPECT_TRUE(w.loggedContaining("_ReinforcedItem has no template for Recovery"));
    hit(meteor, "Player_Bullet_01");
    EXPECT_FALSE(meteor.activeSelf()) << "it still breaks; nothing is released";
    EXPECT_EQ(active("Item_ShootingStar"), 0u);
}

}  // namespace
