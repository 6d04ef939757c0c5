/*
 * Checks how settings in the content turn into movement for straight flyers, homing ones,
 * wanderers and fish. Straight flyers, bullets and fish wait, then move at their direction vector
 * times a quarter of the authored speed. Homing flyers take aim once, at full speed, while the
 * wanderer moves between random points in a square and then leaves to the left. The fixtures add
 * base templates to a fresh world, and their helpers build variants from pieces of JSON, so a case
 * spells out just the settings it is about. Times are checked a little before and a little after
 * the moment something is due.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "OpponentWorld.hpp"
#include "opponents/EneBulletConfig.hpp"
#include "opponents/EneMoveConfig.hpp"
#include "opponents/EneRandomMoveConfig.hpp"
#include "opponents/MoveDirection.hpp"
#include "opponents/Stage3Fish.hpp"
#include "platform/engine/SpriteRenderer.hpp"

using game::MoveDirection;
using opponent_tests::OpponentWorld;
using opponent_tests::velocityOf;

namespace {

TEST(MoveDirectionTable, VectorsAreUnnormalisedAndBulletsStopAtRightDown) {
    // The vectors are 10 units per axis, so a diagonal is about 14.1 long and a diagonal flyer is
    // faster than a level one at the same speed setting.
    const struct {
        MoveDirection direction;
        engine::Vec2 vector;
    } table[] = {
        {MoveDirection::Stop, {0, 0}},       {MoveDirection::Left, {-10, 0}},    {MoveDirection::Right, {10, 0}},
        {MoveDirection::Up, {0, 10}},        {MoveDirection::Down, {0, -10}},    {MoveDirection::LeftUp, {-10, 10}},
        {MoveDirection::RightUp, {10, 10}},  {MoveDirection::LeftDown, {-10, -10}}, {MoveDirection::RightDown, {10, -10}},
        {MoveDirection::ItemUp, {-2, 10}},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(static_cast<int>(row.direction));
        EXPECT_EQ(game::directionVector(row.direction), row.vector);
        // ItemUp has a vector of its own, but the flight lookup refuses it, so a bullet given this
        // direction stays where it is.
        if (row.direction == MoveDirection::ItemUp)
            EXPECT_FALSE(game::flightDirectionVector(row.direction));
        else
            EXPECT_EQ(game::flightDirectionVector(row.direction), row.vector);
    }
    // A number that names no direction gives no value at all, which is different from the zero
    // vector of Stop.
    EXPECT_FALSE(game::directionVector(static_cast<MoveDirection>(10)));
}

struct MovementTest : ::testing::Test {
    OpponentWorld w;

    void SetUp() override {
        // Nothing in this template moves the bullet, so its position still tells where it was
        // fired.
        w.content.addTemplate("test/Bullet", R"({"name": "Bullet", "tag": "Ene_Bullet_02",
            "components": [{"type": "Body2D"}, {"type": "CircleCollider", "radius": 0.1}]})");
        // The middle bullet slot is null: the attack Straight picks it and fires nothing, while
        // Normal and Tricky find a bullet in theirs.
        w.content.addTemplate("test/Flyer", R"({"name": "Flyer", "tag": "Ene001_Yudetama", "components": [
            {"type": "SpriteRenderer"}, {"type": "Body2D"}, {"type": "BoxCollider"}, {"type": "CuePlayer"},
            {"type": "EneBasicSetting", "_EneBulletType": ["template:test/Bullet", null, "template:test/Bullet"]},
            {"type": "EneMoveConfig"}]})");
    }

    // A straight flyer with the given EneMoveConfig settings.
    engine::GameObject& flyer(const std::string& name, const std::string& fields, engine::Vec3 at = {}) {
        // The fields are a complete JSON object with its braces, set over the EneMoveConfig of
        // test/Flyer. Each variant is registered under its own name, which also keeps the pooled
        // copies of different variants apart.
        w.content.addTemplate("test/" + name, R"({"base": "test/Flyer", "set": {"": {"EneMoveConfig": )" + fields + "}}}");
        return w.spawn("test/" + name, at);
    }
    // Shots are counted by their cue, over the whole test and all flyers in it.
    int shots() const {
        int n = 0;
        for (const auto& c : w.cues()) n += c == "SE_In_Ene_Shoot";
        return n;
    }
};

TEST_F(MovementTest, StraightFlightIsDirectionTimesAQuarterOfTheSpeedAfterTheWait) {
    // Each velocity is the vector times speed / 4: ItemUp at speed 2 gives (-2, 10) * 0.5 = (-1,
    // 5), and Down at 0.8 gives -10 * 0.2 = -2.
    const struct {
        const char* direction;
        float speed;
        engine::Vec2 velocity;
    } table[] = {
        {"LeftDown", 2, {-5, -5}},     {"RightUp", 4, {10, 10}}, {"LeftUp", 4, {-10, 10}},
        {"ItemUp", 2, {-1, 5}},        {"Left", 1, {-2.5f, 0}},  {"Down", 0.8f, {0, -2}},
        {"Stop", 3, {0, 0}},
    };
    std::vector<engine::GameObject*> flyers;
    for (const auto& row : table)
        flyers.push_back(&flyer(row.direction,
                                std::string(R"({"_MoveDirection": ")") + row.direction +
                                    R"(", "_move_speed": )" + std::to_string(row.speed) + R"(, "_WaitMoveTime": 1})",
                                {0, 0}));
    w.seconds(0.9);
    for (auto* f : flyers) {
        EXPECT_EQ(velocityOf(*f), (engine::Vec2{0, 0}));
        EXPECT_EQ(f->transform().position(), (engine::Vec3{0, 0, 0})) << "stays where it was placed";
    }
    // Makes 1.1 s in all, just past the wait of 1 s.
    w.seconds(0.2);
    for (std::size_t i = 0; i < flyers.size(); ++i) {
        SCOPED_TRACE(table[i].direction);
        EXPECT_NEAR(velocityOf(*flyers[i]).x, table[i].velocity.x, 1e-5);
        EXPECT_NEAR(velocityOf(*flyers[i]).y, table[i].velocity.y, 1e-5);
    }
    // A diagonal at speed 4 covers about 14.1 units a second.
    EXPECT_NEAR(velocityOf(*flyers[1]).length(), 14.142f, 1e-3);
    // ItemUp rises and drifts left.
    const engine::Vec3 before = flyers[3]->transform().position();
    // One second of flight at (-1, 5) has to show in the position too, not just in the velocity
    // that was set.
    w.seconds(1);
    EXPECT_NEAR(flyers[3]->transform().position().x - before.x, -1, 0.05);
    EXPECT_NEAR(flyers[3]->transform().position().y - before.y, 5, 0.2);
}

TEST_F(MovementTest, OneShotPerLifeAfterItsOwnWaitEvenWithoutMoving) {
    auto& stop = flyer("Stopper", R"({"_MoveDirection": "Stop", "_AttackDirection": "Normal", "_WaitMoveTime": 1,
                                      "_WaitAttackTime": 0.5, "_move_speed": 2})", {1, 1});
    w.seconds(0.45);
    EXPECT_EQ(shots(), 0);
    w.seconds(0.1);
    EXPECT_EQ(shots(), 1);
    ASSERT_NE(w.world.findWithTag("Ene_Bullet_02"), nullptr);
    EXPECT_EQ(w.world.findWithTag("Ene_Bullet_02")->transform().position(), (engine::Vec3{1, 1, 0}));
    EXPECT_EQ(velocityOf(stop), (engine::Vec2{0, 0})) << "the shot comes before the move";
    // Both waits are long over by now; a shot that repeated would have been heard again.
    w.seconds(3);
    EXPECT_EQ(shots(), 1);
    EXPECT_EQ(stop.transform().position(), (engine::Vec3{1, 1, 0}));
}

TEST_F(MovementTest, ShotValuesPickTheirSlotAndNoneOrAnEmptySlotFiresNothing) {
    flyer("None", R"({"_AttackDirection": "None"})", {0, 0});
    flyer("Straight", R"({"_AttackDirection": "Straight"})", {0, 1});
    w.seconds(0.5);
    EXPECT_EQ(w.world.findWithTag("Ene_Bullet_02"), nullptr);
    // Spawned after the check above, so a bullet found from here on can only be Tricky's. It also
    // shows that half a second is enough for the default attack wait, so the silence of the other
    // two was no matter of time.
    flyer("Tricky", R"({"_AttackDirection": "Tricky"})", {0, 2});
    w.seconds(0.5);
    EXPECT_NE(w.world.findWithTag("Ene_Bullet_02"), nullptr);
}

TEST_F(MovementTest, ReusedCopyKeepsItsSpeedAndWaitsAgain) {
    auto& f = flyer("Reused", R"({"_MoveDirection": "Left", "_move_speed": 2, "_WaitMoveTime": 0.5,
                                  "_AttackDirection": "Normal", "_WaitAttackTime": 0.2})");
    w.seconds(0.6);
    EXPECT_EQ(velocityOf(f), (engine::Vec2{-5, 0}));
    // Given back in full flight at (-5, 0), so the reused copy has a velocity to lose before its
    // new wait.
    w.world.pool().despawn(f);
    auto& again = w.spawn("test/Reused", {0, 0});
    ASSERT_EQ(&again, &f);
    w.seconds(0.4);
    EXPECT_EQ(velocityOf(again), (engine::Vec2{0, 0}));
    EXPECT_EQ(again.transform().position(), (engine::Vec3{0, 0, 0}));
    w.seconds(0.2);
    // If the quarter were applied to the stored speed in each life, this would be -10 * 2 / 16 =
    // -1.25.
    EXPECT_EQ(velocityOf(again), (engine::Vec2{-5, 0})) << "the quarter is taken once in the copy's life";
    EXPECT_EQ(shots(), 2) << "one shot in each life";
    EXPECT_EQ(again.get<game::EneMoveConfig>()->_move_speed, 2) << "the authored speed reads as authored";
}

TEST_F(MovementTest, EveryStraightFlyerKeepsItsAuthoredSpeedAndFliesAQuarterOfIt) {
    w.content.addTemplate("test/Shot", R"({"name": "Shot", "tag": "Ene_Bullet_01", "components": [{"type": "Body2D"},
        {"type": "EneBulletConfig", "_MoveDirection": "Down", "_move_speed": 4, "_WaitMoveTime": 0.1}]})");
    w.content.addTemplate("test/Fish", R"({"name": "Fish", "components": [{"type": "SpriteRenderer"}, {"type": "Body2D"},
        {"type": "Stage3Fish", "_MoveDirection": "Left", "_move_speed": 4, "_WaitMoveTime": 0.1}]})");
    auto& flying = flyer("Quarter", R"({"_MoveDirection": "Up", "_move_speed": 4, "_WaitMoveTime": 0.1})");
    auto& shot = w.spawn("test/Shot");
    auto& fish = w.spawn("test/Fish");
    // At speed 4 the quarter is 1, so each velocity expected below is simply the direction vector.
    w.seconds(0.2);
    EXPECT_EQ(velocityOf(flying), (engine::Vec2{0, 10}));
    EXPECT_EQ(velocityOf(shot), (engine::Vec2{0, -10}));
    EXPECT_EQ(velocityOf(fish), (engine::Vec2{-10, 0}));
    // The quarter must not be written back into the authored field of any of the three components.
    EXPECT_EQ(flying.get<game::EneMoveConfig>()->_move_speed, 4);
    EXPECT_EQ(shot.get<game::EneBulletConfig>()->_move_speed, 4);
    EXPECT_EQ(fish.get<game::Stage3Fish>()->_move_speed, 4);
}

struct HomingTest : MovementTest {
    void SetUp() override {
        MovementTest::SetUp();
        w.content.addTemplate("test/Homer", R"({"name": "Homer", "tag": "Ene004_MrSushi", "components": [
            {"type": "Body2D"}, {"type": "BoxCollider"}, {"type": "EneMoveHoming", "_move_speed": 3, "_WaitMoveTime": 0.5}]})");
    }
    // A bare object is enough as a target, since the homing flyer finds it by this name.
    void player(engine::Vec3 at) { w.world.createObject("Shooting_Player").transform().setPosition(at); }
};

TEST_F(HomingTest, AimsOnceAtThePlayerAfterTheWait) {
    player({-3, 4});
    auto& homer = w.spawn("test/Homer", {0, 0});
    w.seconds(0.4);
    EXPECT_EQ(velocityOf(homer), (engine::Vec2{0, 0}));
    w.seconds(0.2);
    // The player is 5 units away, so the unit direction is (-0.6, 0.8), and at speed 3 the
    // velocity is (-1.8, 2.4). No quarter is taken here, unlike in straight flight.
    EXPECT_NEAR(velocityOf(homer).x, -1.8f, 1e-5);
    EXPECT_NEAR(velocityOf(homer).y, 2.4f, 1e-5);
    // Moved after the aim was taken, to the opposite side, so that any correction would turn the
    // velocity round.
    w.world.find("Shooting_Player")->transform().setPosition({5, -5, 0});
    w.seconds(1);
    EXPECT_NEAR(velocityOf(homer).x, -1.8f, 1e-5) << "never corrected";
}

TEST_F(HomingTest, PlayerOnTheSpawnPointOrAbsentGivesNoVelocity) {
    // No player has been created yet, so there is nothing to aim at.
    auto& alone = w.spawn("test/Homer", {1, 1});
    w.seconds(1);
    EXPECT_EQ(velocityOf(alone), (engine::Vec2{0, 0}));
    player({2, 2, 5});  // the depth does not count
    // The offset in x and y is zero and has no direction; normalising it must not put NaN into the
    // velocity. Had the depth of 5 counted, the distance would not be zero.
    auto& onTop = w.spawn("test/Homer", {2, 2});
    w.seconds(1);
    EXPECT_EQ(velocityOf(onTop), (engine::Vec2{0, 0}));
    EXPECT_EQ(onTop.transform().position(), (engine::Vec3{2, 2, 0}));
}

struct WandererTest : ::testing::Test {
    OpponentWorld w;
    // The fields are pasted in behind the type, so they have to begin with a comma; an empty
    // string leaves the defaults. Calling this again defines test/Wanderer anew.
    engine::GameObject& wanderer(const std::string& fields) {
        w.content.addTemplate("test/Wanderer", R"({"name": "Wanderer", "tag": "Ene301_DjTKG", "components": [
            {"type": "SpriteRenderer"}, {"type": "EneRandomMoveConfig")" + fields + "}]}");
        return w.world.instantiate("test/Wanderer", {0, 0, 0});
    }
    // The small slack allows for float rounding at the edge of the square; the depth has to stay
    // exactly 0.
    static bool inBox(engine::Vec3 p, float size) {
        return std::abs(p.x) <= size + 1e-4f && std::abs(p.y) <= size + 1e-4f && p.z == 0;
    }
};

TEST_F(WandererTest, WandersFiveSecondsFinishesItsMoveThenLeavesTowardsTheLeft) {
    // Moves of exactly 2 s: they end at 2, 4 and 6 s; the one under way at 5 s is finished.
    auto& dj = wanderer(R"(, "_MoveTime_Under": 2, "_MoveTime_Top": 2)");
    w.seconds(2.05);
    EXPECT_TRUE(inBox(dj.transform().position(), 1));
    w.seconds(3.9);  // 5.95 s
    EXPECT_TRUE(inBox(dj.transform().position(), 1));
    // The survival time of 5 s is over and has cleared the flag, yet the move begun at 4 s still
    // runs on to 6 s.
    EXPECT_FALSE(dj.get<game::EneRandomMoveConfig>()->_Move_Flag);
    w.seconds(0.5);  // 6.45 s: leaving
    EXPECT_LT(dj.transform().position().x, -1);
    // The exit starts at 6 s and takes 3 s, so at 8.85 s the DJ is just short of x = -10 and at
    // 9.15 s it has arrived.
    w.seconds(2.4);  // 8.85 s
    EXPECT_GT(dj.transform().position().x, -10);
    w.seconds(0.3);  // 9.15 s
    EXPECT_EQ(dj.transform().position(), (engine::Vec3{-10, 0, 0}));
}

TEST_F(WandererTest, DefaultsStayInTheUnitSquareAndEndAtTheExit) {
    auto& dj = wanderer("");
    bool moved = false;
    for (int frame = 0; frame < 5 * 60; ++frame) {
        w.frames(1);
        ASSERT_TRUE(inBox(dj.transform().position(), 1)) << "frame " << frame;
        // Without this, a wanderer that never left the origin would pass the box check on every
        // frame.
        moved = moved || !(dj.transform().position() == engine::Vec3{});
    }
    EXPECT_TRUE(moved);
    w.seconds(5 + 3 + 0.5);  // at most one move of 5 s, then the 3 s exit
    EXPECT_EQ(dj.transform().position(), (engine::Vec3{-10, 0, 0}));
}

TEST_F(WandererTest, FacesItsTarget) {
    const struct {
        float targetX;
        bool startFlipped;
        bool flipped;
    } table[] = {{0.5f, false, true}, {-0.5f, true, false}, {0, true, true}, {0, false, false}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.targetX);
        const std::string x = std::to_string(row.targetX);
        // With both corners of the range on the same point, the random target is known in advance.
        // A target to the right sets flipX, one to the left clears it, and one straight ahead
        // leaves it as it was.
        auto& dj = wanderer(R"(, "_ScreenSize_Under": [)" + x + R"(, 0], "_ScreenSize_Top": [)" + x + ", 0]");
        // Set before the first frame, in which the wanderer picks its target and turns to it.
        dj.get<engine::SpriteRenderer>()->flipX = row.startFlipped;
        w.frames(1);
        EXPECT_EQ(dj.get<engine::SpriteRenderer>()->flipX, row.flipped);
        w.world.destroy(dj);
        w.frames(1);
    }
}

TEST_F(WandererTest, DisableMoveFlagEndsTheWanderingAfterTheCurrentMove) {
    // The survival time is far longer than the test, so only the call below can end the wandering.
    auto& dj = wanderer(R"(, "_MoveTime_Under": 1, "_MoveTime_Top": 1, "_SurvivalTime": 100)");
    w.seconds(0.5);
    dj.get<game::EneRandomMoveConfig>()->DisableMoveFlag();
    w.seconds(0.6);  // the first move ended at 1 s
    // The exit runs from 1 s to 4 s and this ends at about 4.1 s; without the call the DJ would
    // still be inside its square.
    w.seconds(3);
    EXPECT_EQ(dj.transform().position(), (engine::Vec3{-10, 0, 0}));
}

TEST_F(WandererTest, PausedWanderingStandsStill) {
    auto& dj = wanderer(R"(, "_MoveTime_Under": 2, "_MoveTime_Top": 2)");
    w.seconds(1);
    const engine::Vec3 at = dj.transform().position();
    w.world.time().setTimeScale(0);
    // Longer than the move under way and the survival time together, so either would show if it
    // ran on real time.
    w.seconds(10);
    EXPECT_EQ(dj.transform().position(), at);
    EXPECT_TRUE(dj.get<game::EneRandomMoveConfig>()->_Move_Flag) << "the survival time counts game time";
}

TEST(Stage3FishTest, BothSettingsSwimLeftAfterTheWaitAndOnlyTheReversedOneIsMirrored) {
    OpponentWorld w;
    for (const char* direction : {"Left", "ReverseLeft"}) {
        SCOPED_TRACE(direction);
        // Both directions get a template of their own and the same speed: -10 * 2 * 0.25 = -5 for
        // each.
        w.content.addTemplate(std::string("test/Fish") + direction,
                              std::string(R"({"name": "Fish", "components": [{"type": "SpriteRenderer"}, {"type": "Body2D"},
            {"type": "Stage3Fish", "_MoveDirection": ")") + direction + R"(", "_WaitMoveTime": 0.5, "_move_speed": 2}]})");
        auto& fish = w.world.instantiate(std::string("test/Fish") + direction, {0, 0, 0});
        w.seconds(0.4);
        EXPECT_EQ(velocityOf(fish), (engine::Vec2{0, 0}));
        // The mirroring comes with the start of the swim, so even the reversed fish is not flipped
        // while it waits.
        EXPECT_FALSE(fish.get<engine::SpriteRenderer>()->flipX);
        w.seconds(0.2);
        EXPECT_EQ(velocityOf(fish), (engine::Vec2{-5, 0}));
        EXPECT_EQ(fish.get<engine::SpriteRenderer>()->flipX, std::string(direction) == "ReverseLeft");
    }
}

}  // namespace
