/*
 * Checks the shipped enemies, bullets and stage scripts against the running game. Some tests walk
 * through the template folders, the kind catalogue or the timelines, so that content added later
 * is covered too; the tests on PlayAreaTest load a small scene of boundaries and spawner and watch
 * objects fly, meet and leave. Objects enter through the pool or through the spawner's named
 * operations, time is advanced by frames or seconds, and the outcome is read from tags, positions,
 * sound cues and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "OpponentWorld.hpp"
#include "opponents/CreateEnemyManager.hpp"
#include "opponents/EneBasicSetting.hpp"
#include "opponents/EneBulletConfig.hpp"
#include "opponents/Stage3Bubble.hpp"
#include "support/ArtSprites.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/TimelineAsset.hpp"
#include "state/KindCatalogue.hpp"

using opponent_tests::kContent;
using opponent_tests::OpponentWorld;
using opponent_tests::velocityOf;

namespace {


// "enemies/Ene001_Yudetama_02" for every file under templates/<folder>.
std::vector<std::string> templatesIn(const std::string& folder) {
    // Takes the files directly in the folder, not those in subfolders, and drops the extension to
    // get the name the pool expects.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kContent + "/templates/" + folder))
        names.push_back(folder + "/" + entry.path().stem().string());
    // A directory iterator gives no fixed order; sorting makes each run go through the templates
    // in the same sequence.
    std::sort(names.begin(), names.end());
    return names;
}

TEST(OpponentContent, EveryEnemyAndBulletTemplateBuildsWithItsTagAndKnownSprites) {
    OpponentWorld w;
    // The sprite names are handed over before the first spawn, so that they are in place when the
    // templates are built.
    w.content.setSpriteNames(testing_support::artSpriteNames());
    const std::set<std::string> enemyTags{"Ene001_Yudetama", "Ene002_Tamagoya", "Ene003_Nitamago", "Ene004_MrSushi",
                                          "Ene005_Yudetama", "Ene006_Tamagoya", "Ene007_Nitamago", "Ene008_MrSushi"};
    const auto enemies = templatesIn("enemies");
    const auto bullets = templatesIn("bullets");
    EXPECT_EQ(enemies.size(), 36u);
    ASSERT_FALSE(bullets.empty());
    for (const auto& name : enemies) {
        SCOPED_TRACE(name);
        // EXPECT_NO_THROW lets the test go on after a failure. The pointer then is still null, and
        // the loop moves on to the next template instead of reading through it.
        engine::GameObject* e = nullptr;
        EXPECT_NO_THROW(e = &w.world.pool().spawn(name, {}));
        if (!e) continue;
        EXPECT_TRUE(enemyTags.count(e->tag()));
        // rfind with position 0 looks at the very start only, which makes it a test for a prefix:
        // "enemies/Ene001_Yudetama_02" passes for the tag Ene001_Yudetama.
        EXPECT_EQ(name.rfind("enemies/" + e->tag(), 0), 0u) << "the file is named after its kind";
        EXPECT_NE(e->get<game::EneBasicSetting>(), nullptr);
        EXPECT_NE(e->get<engine::Body2D>(), nullptr);
        ASSERT_NE(e->get<engine::Collider2D>(), nullptr);
        EXPECT_EQ(e->get<engine::Collider2D>()->layer(), 8);
        EXPECT_EQ(e->get<game::EneBasicSetting>()->_EneBulletType.size(), 3u);
    }
    for (const auto& name : bullets) {
        SCOPED_TRACE(name);
        engine::GameObject* b = nullptr;
        EXPECT_NO_THROW(b = &w.world.pool().spawn(name, {}));
        if (!b) continue;
        EXPECT_TRUE(b->tag() == "Ene_Bullet_01" || b->tag() == "Ene_Bullet_02");
        EXPECT_NE(b->get<game::EneBulletConfig>(), nullptr);
        ASSERT_NE(b->get<engine::Collider2D>(), nullptr);
        EXPECT_EQ(b->get<engine::Collider2D>()->layer(), 9);
    }
    // Lets everything spawned above run for two seconds, so that complaints which come up only in
    // play also reach the log checked at the end.
    w.seconds(2);
    // Their defeats and shoot-downs show the authored effect.
    for (const auto& o : std::vector<std::shared_ptr<engine::GameObject>>(w.world.objects()))
        if (auto* basic = o->get<game::EneBasicSetting>()) basic->DestroyEneObj();
    // Fresh copies are spawned at (3, 3), and each gets a collider with a player bullet's tag on
    // top of it; the contact is reported in the frames that follow.
    for (const auto& name : bullets) w.touch("Player_Bullet_02", w.world.pool().spawn(name, {3, 3}).transform().position());
    w.frames(3);
    std::size_t effects = 0;
    for (const auto& o : w.world.objects()) effects += o->name() == "EnemyDestroy";
    // One effect for each enemy and one for each bullet: a missing effect and a doubled one both
    // break the sum.
    EXPECT_EQ(effects, enemies.size() + bullets.size());
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty log.
    EXPECT_TRUE(engine::Log::lines().empty()) << engine::Log::lines().front();
}

TEST(OpponentContent, KindsFillEveryEnemyListAsFarAsItsOperationsGo) {
    OpponentWorld w;
    const auto kinds = w.content.asset("record", "Kinds").as<game::KindCatalogue>();
    ASSERT_NE(kinds, nullptr);
    std::size_t enemyLists = 0;
    for (const auto& kind : kinds->kinds()) {
        // The DJ and the bosses are of templates/dj and templates/bosses.
        if (kind.list().rfind("_Ene", 0) != 0 || kind.number() > 100) continue;
        SCOPED_TRACE(kind.list());
        ++enemyLists;
        // Operations are numbered and templates listed, so the two counts must agree; otherwise a
        // number would have no template or a template no number.
        ASSERT_EQ(kind.templates().size(), static_cast<std::size_t>(kind.operationCount()));
        // substr(4) cuts off "_Ene": a list called "_Ene013_Kinoko" gives "013_Kinoko", and its
        // templates must begin with "enemies/Ene013_Kinoko".
        for (const auto& t : kind.templates()) EXPECT_EQ(t.name.rfind("enemies/Ene" + kind.list().substr(4), 0), 0u) << t.name;
        for (const auto& t : kind.templates()) EXPECT_EQ(w.world.pool().spawn(t.name, {}).tag(), kind.tag()) << t.name;
    }
    // Guards the filter above: if it let nothing through, the loop would check nothing and still
    // pass.
    EXPECT_EQ(enemyLists, 8u);
}

// Puts the real boundaries and spawner into a scene without a timeline, so that a test decides
// itself what appears and when.
struct PlayAreaTest : ::testing::Test {
    OpponentWorld w;
    void SetUp() override {
        w.content.addScene("Battle", R"({"objects": [{"template": "stage/Boundaries"},
                                                    {"template": "stage/EnemySpawner"}]})");
        w.world.loadSceneNow("Battle");
    }
    // Runs an operation directly on the spawner. It relies on the scene from SetUp, as the spawner
    // is looked up by its path there.
    void call(const std::string& operation) {
        w.world.findByPath("CreateEnemyManager")->get<game::CreateEnemyManager>()->spawn(operation);
    }
};

TEST_F(PlayAreaTest, EnemiesAndTheirBulletsLeaveThroughTheBoundariesSilentlyAndAreReused) {
    call("Ene001Yudetama005");  // flies left and fires one slow bullet after 1.2 s
    auto* enemy = w.world.findWithTag("Ene001_Yudetama");
    ASSERT_NE(enemy, nullptr);
    w.seconds(1.3);
    EXPECT_EQ(w.cues(), std::vector<std::string>{"SE_In_Ene_Shoot"});
    auto* bullet = w.world.findWithTag("Ene_Bullet_01");
    ASSERT_NE(bullet, nullptr);
    EXPECT_LT(velocityOf(*bullet).x, 0);
    w.seconds(4);
    // The pointer stays usable after the exit because a pooled object is switched off and kept,
    // not destroyed.
    EXPECT_FALSE(enemy->activeSelf()) << "out through the left boundary";
    EXPECT_FALSE(bullet->activeSelf());
    EXPECT_EQ(w.cues().size(), 1u) << "no cue on the way out";

    call("Ene001Yudetama005");
    // Comparing the addresses shows the reuse; the position and the second shot below show that
    // the reused copies start afresh.
    EXPECT_EQ(w.world.findWithTag("Ene001_Yudetama"), enemy) << "the pool hands the same copy out again";
    EXPECT_EQ(enemy->transform().position(), (engine::Vec3{5.4f, 0, 0}));
    w.seconds(1.3);
    EXPECT_EQ(w.world.findWithTag("Ene_Bullet_01"), bullet);
}

TEST_F(PlayAreaTest, StageThreeBubblesDriftLeftThroughEverythingAndBurstOnlyAtTheBoundary) {
    // Gathers the living bubbles anew at each call. Objects that are inactive or waiting to be
    // destroyed are left out, since they can still be in the world's list.
    auto bubbles = [this] {
        std::vector<engine::GameObject*> found;
        for (const auto& o : w.world.objects())
            if (o->activeInHierarchy() && !o->destroyPending() && o->get<game::Stage3Bubble>()) found.push_back(o.get());
        return found;
    };
    call("Stage03Gimmick004");
    w.frames(2);
    ASSERT_EQ(bubbles().size(), 1u);
    // The reference holds only while the bubble exists, so it is not used again after the last
    // wait, in which the bubble is destroyed.
    engine::GameObject& bubble = *bubbles().front();
    EXPECT_EQ(velocityOf(bubble), (engine::Vec2{-1, 0}));
    // Things of the battle in its way do not burst it.
    const engine::Vec3 ahead{3.4f, 0, 0};
    for (const char* other : {"Player_Bullet_01", "Player_Invincible", "Item_Shield", "Ene_Bullet_01"}) w.touch(other, ahead);
    // At one unit a second the bubble moves three units in this time, enough to get beyond the
    // things placed at x = 3.4.
    w.seconds(3);
    EXPECT_LT(bubble.transform().position().x, 3) << "it has passed them";
    ASSERT_EQ(bubbles().size(), 1u);
    EXPECT_TRUE(w.cues().empty());
    EXPECT_EQ(velocityOf(bubble), (engine::Vec2{-1, 0}));
    // Created, not pooled: at the left boundary it is gone for good, and the next one is new.
    w.seconds(9);
    EXPECT_TRUE(bubbles().empty());
    // A pooled bubble would have been handed back and counted here; zero shows that it did not go
    // through the pool.
    EXPECT_EQ(w.world.pool().size("gimmicks/Stage3Bubble"), 0u);
}

TEST(StageThreeBubbles, TheThirdStageKeepsBubblesComingUntilTheBossAndNoOtherStageHasThem) {
    OpponentWorld w;
    for (const char* stage : {"stage1", "stage2", "stage3"}) {
        SCOPED_TRACE(stage);
        const auto script = w.content.asset("timeline", stage).as<engine::TimelineAsset>();
        ASSERT_NE(script, nullptr);
        std::vector<double> times;
        double boss = 0;
        for (const auto& spawn : script->spawns) {
            if (spawn.what == "Stage03Gimmick004") times.push_back(spawn.time);
            // Ordinary enemies are numbered Ene001 to Ene008, so the prefix "Ene10" picks out the
            // bosses. If several match, the last one in the script sets the time.
            if (spawn.what.rfind("Ene10", 0) == 0) boss = spawn.time;
        }
        if (std::string(stage) != "stage3") {
            EXPECT_TRUE(times.empty());
            continue;
        }
        ASSERT_FALSE(times.empty());
        EXPECT_LT(times.front(), 5) << "from the start";
        // With a boss at 100 s, for example, the last bubble would have to come later than 80 s.
        EXPECT_GT(times.back(), boss - 20) << "until the boss comes";
        // A bubble crosses the screen in about eleven seconds; gaps no longer than that keep one in view.
        for (std::size_t i = 1; i < times.size(); ++i) EXPECT_LE(times[i] - times[i - 1], 11) << i;
    }
}

TEST_F(PlayAreaTest, StageScriptCallsReachTheSpawnerByName) {
    // Parsing and calling are separate steps: the name is checked while parsing, and the call
    // finds its target in the world when invoked. So the unknown operation 004 below is refused
    // without anything being invoked.
    const engine::Call call = w.content.parseCall(
        nlohmann::json{{"target", "@CreateEnemyManager"}, {"call", "CreateEnemyManager.Ene008MrSushi003"}}, "stage script");
    EXPECT_TRUE(call.invoke(w.world));
    EXPECT_NE(w.world.findWithTag("Ene008_MrSushi"), nullptr);
    EXPECT_THROW(w.content.parseCall(nlohmann::json{{"target", "@CreateEnemyManager"},
                                                    {"call", "CreateEnemyManager.Ene008MrSushi004"}},
                                     "stage script"),
                 engine::ContentError);
}

TEST_F(PlayAreaTest, EnemiesDoNotTouchEachOtherNorEnemyBullets) {
    call("Ene002Tamagoya001");
    auto* marked = w.world.findWithTag("Ene002_Tamagoya");
    ASSERT_NE(marked, nullptr);
    w.frames(2);
    // The new tag also hides this enemy from the search for Ene002_Tamagoya, so the search at the
    // end can find only the second copy.
    marked->setTag("Respawn");  // a dying enemy, as a shot leaves it
    auto& bullet = w.world.pool().spawn("bullets/Ene_Bullet_01", marked->transform().position(), 90);
    // The same operation starts the second copy where the first one started two frames earlier, so
    // the two overlap.
    call("Ene002Tamagoya001");
    call("Ene003Nitamago001");  // spins: at 45 degrees its box reaches furthest
    // Twelve frames are 0.2 s, or about ten physics steps: time enough for an unwanted contact to
    // be reported.
    w.frames(12);
    EXPECT_NE(w.world.findWithTag("Ene002_Tamagoya"), nullptr);
    EXPECT_NE(w.world.findWithTag("Ene003_Nitamago"), nullptr);
    EXPECT_TRUE(marked->activeSelf());
    EXPECT_TRUE(bullet.activeSelf());
}

TEST_F(PlayAreaTest, BoundariesLieOneUnitBeyondEveryEdgeOfTheScreen) {
    // From the middle, each of the four straight directions is out within its flight time.
    const struct {
        const char* direction;
        // Each start lies 0.6 units off the screen on the side opposite to the flight: 5.4 against
        // a half width of 4.8, and 3.3 against a half height of 2.7. That hides the picture, which
        // reaches 0.45 from its middle, yet stays within the boundaries one unit out.
        engine::Vec3 spawnAt;
    } table[] = {{"Left", {5.4f, 0}}, {"Right", {-5.4f, 0}}, {"Up", {0, -3.3f}}, {"Down", {0, 3.3f}}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.direction);
        // A template of its own for each direction, based on a real enemy; only the direction and
        // the speed are replaced.
        w.content.addTemplate(std::string("test/") + row.direction, std::string(R"({"base": "enemies/Ene001_Yudetama",
            "set": {"": {"EneMoveConfig": {"_MoveDirection": ")") + row.direction + R"(", "_move_speed": 2}}}})");
        auto& e = w.world.pool().spawn(std::string("test/") + row.direction, row.spawnAt);
        engine::Vec3 lastSeen = row.spawnAt;
        // At most 240 frames, which is four seconds; an enemy that does not leave ends the loop
        // and fails the check below.
        for (int frame = 0; frame < 4 * 60 && e.activeSelf(); ++frame) {
            // Noted before each frame, so at the end it holds the last place where the enemy was
            // still active.
            lastSeen = e.transform().position();
            w.frames(1);
        }
        EXPECT_FALSE(e.activeSelf()) << "out within its flight time";
        // An enemy removed in its very first frame would still have its start noted here, which
        // would mean that the start lay on or beyond a boundary.
        EXPECT_NE(lastSeen, row.spawnAt) << "placed off screen but inside the boundaries";
        // Whole picture (0.9 units) off the 9.6 x 5.4 screen before it goes.
        EXPECT_TRUE(std::abs(lastSeen.x) > 4.8f + 0.45f || std::abs(lastSeen.y) > 2.7f + 0.45f)
            << lastSeen.x << ", " << lastSeen.y;
    }
}

}  // namespace
