/*
 * Puts the character's pooled shots on top of spawned enemies and bullets and reads the outcome a
 * couple of frames later. SetUp loads the play area, enemy() spawns through the manager, and
 * shoot() takes a shot from the world's pool. Results come from tags, active flags, the defeat
 * counter and the sound cues.
 */
#include <gtest/gtest.h>

#include "OpponentWorld.hpp"
#include "opponents/CreateEnemyManager.hpp"
#include "services/ResultUIManager.hpp"

using opponent_tests::OpponentWorld;

namespace {

// The character's real shots against the real enemies and bullets, in a play area with the
// layers the shots' pop-up numbers need.
struct ShotsMeetEnemiesTest : ::testing::Test {
    OpponentWorld w;

    void SetUp() override {
        w.content.addScene("Battle", R"({"objects": [
            {"name": "Pixel", "components": [{"type": "Camera", "main": true, "orthographicSize": 2.7}]},
            {"name": "TextCanvas", "components": [{"type": "Canvas"}]},
            {"name": "Canvas_InGame", "components": [{"type": "Canvas"}]},
            {"template": "stage/Boundaries"},
            {"template": "stage/EnemySpawner"}]})");
        w.world.loadSceneNow("Battle");
    }
    // The tag must be the one that the spawned enemy carries, since the lookup goes by tag and its
    // result is dereferenced at once.
    engine::GameObject& enemy(const std::string& operation, const std::string& tag) {
        w.world.findByPath("CreateEnemyManager")->get<game::CreateEnemyManager>()->spawn(operation);
        return *w.world.findWithTag(tag);
    }
    engine::GameObject& shoot(const std::string& bullet, engine::Vec3 at) { return w.world.pool().spawn(bullet, at); }
    // Counts exact matches over the world's cue list, so expected numbers are running totals for
    // the test.
    int cues(const std::string& name) const {
        int n = 0;
        for (const auto& c : w.cues()) n += c == name;
        return n;
    }
};

TEST_F(ShotsMeetEnemiesTest, NormalShotScoresOnceAndTheEnemyLeavesUnderItsOwnTag) {
    auto& e = enemy("Ene001Yudetama001", "Ene001_Yudetama");
    w.frames(2);
    // The position is read after two frames, so the shot lands where the enemy is now.
    auto& shot = shoot("player/Bullet_Normal", e.transform().position());
    w.frames(2);
    EXPECT_EQ(e.tag(), "Respawn") << "marked by the shot";
    EXPECT_EQ(game::ResultUIManager::DefeatCount(1), 1);
    EXPECT_FALSE(shot.activeSelf()) << "a normal shot is used up";
    EXPECT_EQ(cues("SE_In_Ene_Zako_Destroy"), 1);

    shoot("player/Bullet_Normal", e.transform().position());
    w.frames(2);
    EXPECT_EQ(game::ResultUIManager::DefeatCount(1), 1) << "the dying enemy takes no more contacts";

    // Half a second outlasts the dying phase. The enemy must get its own tag back, or its next use
    // would still count as defeated.
    w.seconds(0.5);
    EXPECT_FALSE(e.activeSelf());
    EXPECT_EQ(e.tag(), "Ene001_Yudetama");
}

TEST_F(ShotsMeetEnemiesTest, ChargeShotDefeatsEnemiesAndShootsDownBulletsOnItsWay) {
    auto& first = enemy("Ene002Tamagoya001", "Ene002_Tamagoya");
    auto& bullet = w.world.pool().spawn("bullets/Ene_Bullet_02", {0, 1.5f}, 90);
    w.frames(2);
    auto& charge = shoot("player/Bullet_Charge", first.transform().position());
    w.frames(2);
    EXPECT_EQ(game::ResultUIManager::DefeatCount(2), 1);
    // Moves the shot onto the bullet's spawn point instead of waiting for it to fly there.
    charge.transform().setPosition({0, 1.5f, 0});
    w.frames(2);
    EXPECT_FALSE(bullet.activeSelf()) << "shot down";
    EXPECT_TRUE(charge.activeSelf()) << "a charge shot flies on";
    // One cue for the enemy and one for the bullet.
    EXPECT_EQ(cues("SE_In_Ene_Zako_Destroy"), 2);
}

TEST_F(ShotsMeetEnemiesTest, NormalShotIsUsedUpOnAnEnemyBulletThatItShootsDown) {
    auto& bullet = w.world.pool().spawn("bullets/Ene_Bullet_01", {1, -1}, 90);
    w.frames(2);
    auto& shot = shoot("player/Bullet_Normal", bullet.transform().position());
    w.frames(2);
    EXPECT_FALSE(bullet.activeSelf());
    EXPECT_FALSE(shot.activeSelf());
}

}  // namespace
