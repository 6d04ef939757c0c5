/*
 * Follows an ordinary enemy from the pool through contact, defeat and return to the pool, and
 * checks that a reused copy behaves like a new one. Tests spawn from templates built in SetUp,
 * place a tagged object on the enemy with touch(), and step frames so that physics can report the
 * contact. The tag alone decides the outcome: player shots and invincibility start a half-second
 * defeat, the boundary tag returns the enemy at once, and the other tags tried do nothing. Spin,
 * bullet slots and behaviour while paused are covered as well.
 */
#include <gtest/gtest.h>

#include <string>

#include "OpponentWorld.hpp"
#include "opponents/EneBasicSetting.hpp"

using opponent_tests::OpponentWorld;
using opponent_tests::velocityOf;

namespace {

constexpr const char* kDefeatCue = "SE_In_Ene_Zako_Destroy";

struct EneBasicSettingTest : ::testing::Test {
    OpponentWorld w;

    void SetUp() override {
        w.content.addTemplate("test/Bullet", R"({"name": "Bullet", "tag": "Ene_Bullet_01",
            "components": [{"type": "Body2D"}, {"type": "CircleCollider", "radius": 0.1, "layer": 9}]})");
        // The half-second wait keeps the enemy still while early contacts are set up. After it, a
        // _move_speed of 2 to the left is expected as a velocity of -5.
        w.content.addTemplate("test/Enemy", R"({"name": "Enemy", "tag": "Ene002_Tamagoya", "components": [
            {"type": "Body2D"}, {"type": "BoxCollider", "size": [0.6, 0.6], "layer": 8}, {"type": "CuePlayer"},
            {"type": "EneBasicSetting", "_EneBulletType": ["template:test/Bullet"]},
            {"type": "EneMoveConfig", "_MoveDirection": "Left", "_move_speed": 2, "_WaitMoveTime": 0.5}]})");
        // Builds on the enemy template and changes one flag on its root object, so any difference
        // in rotation comes from that flag.
        w.content.addTemplate("test/Spinner", R"({"base": "test/Enemy",
            "set": {"": {"EneBasicSetting": {"_RotateOdj_Flag": true}}}})");
    }

    int defeatCues() const {
        int n = 0;
        for (const auto& c : w.cues()) n += c == kDefeatCue;
        return n;
    }
};

// Both the collider and the body must be on. A false result shows that at least one is off, not
// which.
bool touchable(const engine::GameObject& e) {
    return e.get<engine::Collider2D>()->enabled() && e.get<engine::Body2D>()->simulated();
}

TEST_F(EneBasicSettingTest, EachQualifyingContactDefeatsAtOnceAndTheEnemyLeavesHalfASecondLater) {
    const char* tags[] = {"Player_Bullet_01", "Player_Bullet_02", "Player_Invincible"};
    std::vector<engine::GameObject*> enemies;
    // The enemies stand at x = -2, 0 and 2. With boxes 0.6 wide, a touching object reaches one
    // enemy only, so the three cues can be told apart from one enemy counted three times.
    for (int i = 0; i < 3; ++i) enemies.push_back(&w.spawn("test/Enemy", {2.0f * i - 2, 1}));
    w.frames(1);
    for (int i = 0; i < 3; ++i) w.touch(tags[i], enemies[i]->transform().position());
    w.frames(3);
    EXPECT_EQ(defeatCues(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(tags[i]);
        EXPECT_FALSE(touchable(*enemies[i])) << "the dying enemy takes no contacts";
        EXPECT_TRUE(enemies[i]->activeSelf());
    }
    w.seconds(0.5);
    for (auto* e : enemies) EXPECT_FALSE(e->activeSelf()) << "back in the pool";
}

TEST_F(EneBasicSettingTest, DefeatedAndSpawnedAgainStartsTouchableUnderItsOwnTagWithFreshRoutines) {
    auto& enemy = w.spawn("test/Enemy", {0, 0});
    w.frames(1);
    auto& shot = w.touch("Player_Bullet_01", {0, 0});
    w.frames(3);
    enemy.setTag("Respawn");  // what the shot does to the enemy it scores on
    // The shot is removed so that it cannot touch the enemy again when the pool hands the copy
    // out.
    w.world.destroy(shot);
    // Slightly longer than the half-second defeat, so the enemy is surely back in the pool.
    w.seconds(0.6);
    ASSERT_FALSE(enemy.activeSelf());
    EXPECT_EQ(enemy.tag(), "Ene002_Tamagoya");

    auto& again = w.spawn("test/Enemy", {3, 0});
    ASSERT_EQ(&again, &enemy) << "the pool reuses the copy";
    EXPECT_TRUE(touchable(again));
    EXPECT_EQ(again.tag(), "Ene002_Tamagoya");
    EXPECT_EQ(velocityOf(again), (engine::Vec2{0, 0})) << "waits afresh before it flies";
    // After 0.4 s the enemy must still be at x = 3, and after 0.6 s it must be flying. A wait
    // carried over from its first life would end too early.
    w.seconds(0.4);
    EXPECT_FLOAT_EQ(again.transform().position().x, 3);
    w.seconds(0.2);
    EXPECT_EQ(velocityOf(again), (engine::Vec2{-5, 0}));
    // A second defeat works like the first.
    w.touch("Player_Bullet_02", again.transform().position());
    w.frames(3);
    EXPECT_EQ(defeatCues(), 2);
}

TEST_F(EneBasicSettingTest, AShotInTheFirstPhysicsStepAfterTheHandOutStillPlaysTheDefeat) {
    // The physics step comes before start-up in a frame; whichever frame the enemy is handed out
    // in, the next step may already report the shot.
    for (int warmUp = 1; warmUp <= 3; ++warmUp) {
        SCOPED_TRACE(warmUp);
        const engine::Vec3 at{2.0f * warmUp - 4, 0};
        // A template of its own, so the pool makes a fresh copy rather than reusing one.
        const std::string kind = "test/Fresh" + std::to_string(warmUp);
        w.content.addTemplate(kind, R"({"base": "test/Enemy"})");
        w.frames(warmUp);
        // The cue log runs on through the loop, so the test compares the difference for this
        // round.
        const int before = defeatCues();
        // No frame runs between the hand-out and the touch. That gap is the point of the test, and
        // stepping a frame here would let start-up finish first.
        auto& enemy = w.spawn(kind, at);
        auto& shot = w.touch("Player_Bullet_01", at);
        w.frames(2);
        EXPECT_EQ(defeatCues() - before, 1);
        EXPECT_FALSE(touchable(enemy));
        w.world.destroy(shot);
        w.seconds(0.6);
        EXPECT_FALSE(enemy.activeSelf());
        EXPECT_EQ(enemy.tag(), "Ene002_Tamagoya") << "leaves under its own name";
    }
}

TEST_F(EneBasicSettingTest, DespawnedWhileMarkedComesBackUnderItsOwnTag) {
    auto& enemy = w.spawn("test/Enemy", {0, 0});
    w.frames(1);
    enemy.setTag("Respawn");
    // Goes back without a defeat, so restoring the tag cannot depend on the defeat routine having
    // run.
    w.world.pool().despawn(enemy);
    EXPECT_EQ(w.spawn("test/Enemy", {0, 0}).tag(), "Ene002_Tamagoya");
}

TEST_F(EneBasicSettingTest, SecondShotDuringTheDefeatFindsNothing) {
    auto& enemy = w.spawn("test/Enemy", {0, 0});
    w.frames(1);
    w.touch("Player_Bullet_01", {0, 0});
    w.frames(3);
    w.touch("Player_Bullet_02", {0, 0});
    // About nine frames after the first shot, 0.15 s at 60 frames a second, so the half-second
    // defeat is still running and the enemy must be active.
    w.frames(6);
    EXPECT_EQ(defeatCues(), 1);
    EXPECT_TRUE(enemy.activeSelf());
}

TEST_F(EneBasicSettingTest, BoundaryReturnsTheEnemyToThePoolSilently) {
    auto& enemy = w.spawn("test/Enemy", {0, 0});
    w.frames(1);
    w.touch("Respawn", {0, 0});
    w.frames(3);
    EXPECT_FALSE(enemy.activeSelf());
    EXPECT_TRUE(w.cues().empty());
    // The same object comes back and the pool still counts one copy, so the boundary neither
    // destroyed it nor left it marked as in use.
    EXPECT_EQ(&w.spawn("test/Enemy", {2, 0}), &enemy);
    EXPECT_EQ(w.world.pool().size("test/Enemy"), 1u);
}

TEST_F(EneBasicSettingTest, OtherTagsLeaveTheEnemyFlying) {
    auto& enemy = w.spawn("test/Enemy", {0, 0});
    // Waits past the half-second delay so that the enemy is moving, and an unwanted stop would
    // show in its velocity.
    w.seconds(0.6);
    for (const char* tag : {"Player", "Ene001_Yudetama", "Gimmick_Normal", "Ene_Bullet_01"})
        w.touch(tag, enemy.transform().position());
    w.frames(3);
    EXPECT_TRUE(enemy.activeSelf());
    EXPECT_TRUE(touchable(enemy));
    EXPECT_EQ(velocityOf(enemy), (engine::Vec2{-5, 0}));
    EXPECT_TRUE(w.cues().empty());
}

TEST_F(EneBasicSettingTest, SpinIsFiveDegreesPerFrameAndStopsWhilePaused) {
    auto& spinner = w.spawn("test/Spinner", {0, 0});
    auto& still = w.spawn("test/Enemy", {0, 2});
    w.frames(10);
    EXPECT_NEAR(spinner.transform().rotation(), 50, 1e-3);
    EXPECT_EQ(still.transform().rotation(), 0);
    w.world.time().setTimeScale(0);
    w.frames(10);
    EXPECT_NEAR(spinner.transform().rotation(), 50, 1e-3);
    w.world.time().setTimeScale(0.25f);
    w.frames(2);
    // Two frames add 10 degrees to the 50. Scaling by the quarter speed would have given 52.5.
    EXPECT_NEAR(spinner.transform().rotation(), 60, 1e-3) << "per frame, whatever the scale";
}

TEST_F(EneBasicSettingTest, DefeatWaitsWhilePaused) {
    auto& enemy = w.spawn("test/Enemy", {0, 0});
    w.frames(1);
    w.touch("Player_Invincible", {0, 0});
    w.frames(3);
    w.world.time().setTimeScale(0);
    // Two seconds of frames are four times the length of the defeat, yet no game time passes, so
    // the enemy must not leave.
    w.seconds(2);
    EXPECT_TRUE(enemy.activeSelf());
    w.world.time().setTimeScale(1);
    w.seconds(0.5);
    EXPECT_FALSE(enemy.activeSelf());
}

TEST_F(EneBasicSettingTest, BulletAttacksFireTheirSlotRotatedAndAnEmptySlotFiresNothing) {
    auto& enemy = w.spawn("test/Enemy", {1.5f, -0.5f});
    w.frames(1);
    auto& basic = *enemy.get<game::EneBasicSetting>();
    // The empty slots go first, while no bullet exists, so finding none proves that they fired
    // nothing.
    basic.EneBulletAttack02();
    basic.EneBulletAttack03();
    EXPECT_EQ(w.world.findWithTag("Ene_Bullet_01"), nullptr);
    basic.EneBulletAttack01();
    auto* bullet = w.world.findWithTag("Ene_Bullet_01");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->transform().position(), (engine::Vec3{1.5f, -0.5f, 0}));
    EXPECT_FLOAT_EQ(bullet->transform().rotation(), 90);
    EXPECT_TRUE(w.cues().empty()) << "the caller plays the shot's cue";
}

}  // namespace
