/*
 * Runs one enemy bullet in a simulated world and checks its wait, its flight, what ends it and how
 * it comes back from the pool. The cases spawn a pooled copy, put tagged objects on it with touch,
 * then advance the world, since a contact shows up only once a physics step has run. Reuse is
 * proved by comparing addresses: a second spawn has to return the very object that was given back.
 */
#include <gtest/gtest.h>

#include "OpponentWorld.hpp"

using opponent_tests::OpponentWorld;
using opponent_tests::velocityOf;

namespace {

struct EneBulletTest : ::testing::Test {
    OpponentWorld w;

    void SetUp() override {
        // LeftDown is (-10, -10) and a bullet flies at a quarter of its speed, so speed 2 gives
        // -10 * 2 * 0.25 = -5 on both axes.
        w.content.addTemplate("test/Bullet", R"({"name": "Bullet", "tag": "Ene_Bullet_01", "components": [
            {"type": "Body2D"}, {"type": "CircleCollider", "radius": 0.15}, {"type": "CuePlayer"},
            {"type": "EneBulletConfig", "_MoveDirection": "LeftDown", "_move_speed": 2, "_WaitMoveTime": 0.5},
            {"type": "EneBulletSetting"}]})");
    }
    // Spawned turned by 90 degrees: a velocity taken along the bullet's own axes would have one
    // sign flipped.
    engine::GameObject& fire(engine::Vec3 at = {}) { return w.world.pool().spawn("test/Bullet", at, 90); }
    bool colliderOn(const engine::GameObject& b) const { return b.get<engine::Collider2D>()->enabled(); }
};

TEST_F(EneBulletTest, FliesOnceItsWaitIsOverInWorldAxesWhateverItsRotation) {
    auto& bullet = fire({1, 1});
    w.seconds(0.45);
    EXPECT_EQ(velocityOf(bullet), (engine::Vec2{0, 0}));
    EXPECT_EQ(bullet.transform().position(), (engine::Vec3{1, 1, 0}));
    w.seconds(0.1);
    EXPECT_EQ(velocityOf(bullet), (engine::Vec2{-5, -5}));
    EXPECT_FLOAT_EQ(bullet.transform().rotation(), 90);
}

TEST_F(EneBulletTest, ItemUpIsNotABulletDirection) {
    // With no wait at all, the zero velocity after half a second can come only from the direction.
    w.content.addTemplate("test/Rising", R"({"base": "test/Bullet",
        "set": {"": {"EneBulletConfig": {"_MoveDirection": "ItemUp", "_WaitMoveTime": 0}}}})");
    auto& bullet = w.world.pool().spawn("test/Rising", {});
    w.seconds(0.5);
    EXPECT_EQ(velocityOf(bullet), (engine::Vec2{0, 0}));
}

TEST_F(EneBulletTest, PassesThroughTheVulnerablePlayerAndOtherOpponents) {
    auto& bullet = fire();
    w.seconds(0.6);
    for (const char* tag : {"Player", "Ene001_Yudetama", "Gimmick_Normal", "Ene_Bullet_02"})
        w.touch(tag, bullet.transform().position());
    w.frames(3);
    EXPECT_TRUE(bullet.activeSelf());
    EXPECT_TRUE(colliderOn(bullet));
    EXPECT_EQ(velocityOf(bullet), (engine::Vec2{-5, -5}));
    EXPECT_TRUE(w.cues().empty());
}

TEST_F(EneBulletTest, ShotDownVanishesAtOnceWithOneCueAndItsCopyComesBackAbleToHit) {
    for (const char* tag : {"Player_Bullet_01", "Player_Bullet_02", "Player_Invincible"}) {
        SCOPED_TRACE(tag);
        // The cue list keeps growing, so without this the exact comparison below would fail from
        // the second tag on.
        w.audio.clearPlays();
        auto& bullet = fire({0, 2});
        w.frames(1);
        auto& shot = w.touch(tag, {0, 2});
        auto& second = w.touch(tag, {0, 2});
        w.frames(3);
        EXPECT_FALSE(bullet.activeSelf());
        EXPECT_EQ(w.cues(), std::vector<std::string>{"SE_In_Ene_Zako_Destroy"}) << "once, for both shots";
        w.world.destroy(shot);
        w.world.destroy(second);
        w.frames(1);

        auto& again = fire({0, -2});
        EXPECT_EQ(&again, &bullet);
        EXPECT_TRUE(colliderOn(again));
        // Given back so that the next tag gets this copy again and no bullet is left in flight.
        w.world.pool().despawn(again);
    }
}

TEST_F(EneBulletTest, BoundaryReturnsItToThePoolAndItFliesAgainAfterItsWait) {
    auto& bullet = fire({3, 3});
    w.touch("Respawn", {3, 3});
    w.frames(3);
    EXPECT_FALSE(bullet.activeSelf());
    EXPECT_TRUE(w.cues().empty());

    auto& again = fire({0, 0});
    ASSERT_EQ(&again, &bullet);
    // The copy is in play here and is still counted, so a size of 1 means that no second one was
    // made.
    EXPECT_EQ(w.world.pool().size("test/Bullet"), 1u);
    EXPECT_TRUE(colliderOn(again));
    EXPECT_EQ(velocityOf(again), (engine::Vec2{0, 0}));
    w.seconds(0.45);
    EXPECT_EQ(again.transform().position(), (engine::Vec3{0, 0, 0}));
    w.seconds(0.1);
    // A second quartering on reuse would give -1.25 here.
    EXPECT_EQ(velocityOf(again), (engine::Vec2{-5, -5})) << "the quarter is taken once in the copy's life";
}

TEST_F(EneBulletTest, StopStaysUntilShotDown) {
    w.content.addTemplate("test/Mine", R"({"base": "test/Bullet",
        "set": {"": {"EneBulletConfig": {"_MoveDirection": "Stop"}}}})");
    auto& mine = w.world.pool().spawn("test/Mine", {2, 0});
    w.seconds(3);
    EXPECT_EQ(mine.transform().position(), (engine::Vec3{2, 0, 0}));
    w.touch("Player_Bullet_02", {2, 0});
    w.frames(3);
    EXPECT_FALSE(mine.activeSelf());
}

}  // namespace
