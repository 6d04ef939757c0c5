/*
 * Places overlapping or separate colliders in a TestWorld, runs some frames and compares what each
 * Toucher heard. The mover helper builds an object with a body and a circle, wall one with a box
 * and no body, and both carry a Toucher that notes the other object's name. Contacts are told
 * while frames run, so a test sets up its objects first, then advances the world, then reads the
 * lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Physics.hpp"
#include "support/TestWorld.hpp"

using engine::Component;
using engine::GameObject;
using testing_support::TestWorld;

namespace {

struct Toucher : Component {
    std::vector<std::string> touched;
    bool deactivateOnTouch = false;
    void onTriggerEnter(GameObject& other) override {
        // The name is noted before the object may switch itself off, so the list still shows the
        // contact that caused it.
        touched.push_back(other.name());
        if (deactivateOnTouch) gameObject().setActive(false);
    }
};

struct PhysicsTest : ::testing::Test {
    TestWorld t;

    // With the default radius a mover at x 0 meets a wall at x 0.3, because the wall's 1 by 1 box
    // reaches 0.5 to each side and 0.3 is less than 0.2 + 0.5.
    GameObject& mover(const std::string& name, engine::Vec3 at, float radius = 0.2f) {
        auto& o = t.world.createObject(name);
        o.transform().setPosition(at);
        o.add<Toucher>();
        o.add<engine::Body2D>();
        o.add<engine::CircleCollider>().setRadius(radius);
        return o;
    }
    GameObject& wall(const std::string& name, engine::Vec3 at) {
        auto& o = t.world.createObject(name);
        o.transform().setPosition(at);
        o.add<Toucher>();
        o.add<engine::BoxCollider>().setSize({1, 1});
        return o;
    }
};

TEST_F(PhysicsTest, BothSidesOfAContactAreTold) {
    auto& a = mover("a", {0, 0, 0});
    auto& w = wall("w", {0.3f, 0, 0});
    t.frames(2);
    EXPECT_EQ(a.get<Toucher>()->touched, (std::vector<std::string>{"w"}));
    EXPECT_EQ(w.get<Toucher>()->touched, (std::vector<std::string>{"a"}));
    t.frames(10);
    EXPECT_EQ(a.get<Toucher>()->touched.size(), 1u) << "a begin-contact is told once";
}

TEST_F(PhysicsTest, VelocityMovesTheTransform) {
    auto& a = mover("a", {0, 0, 0});
    a.get<engine::Body2D>()->setVelocity({-5, -5});
    t.seconds(1);
    // At 5 units a second, 0.11 allows for 0.022 s of movement more or less than the full second.
    EXPECT_NEAR(a.transform().position().x, -5.0f, 0.11f);
    EXPECT_NEAR(a.transform().position().y, -5.0f, 0.11f);
}

TEST_F(PhysicsTest, TwoContactsOfOneStepAreBothDeliveredEvenIfTheFirstDeactivates) {
    auto& a = mover("a", {0, 0, 0});
    a.get<Toucher>()->deactivateOnTouch = true;
    // The boxes span -0.2 to 0.8 and -0.8 to 0.2, so the circle at 0 overlaps both from the start.
    // Whichever contact is told first switches a off while the other is still waiting to be told.
    auto& w1 = wall("w1", {0.3f, 0, 0});
    auto& w2 = wall("w2", {-0.3f, 0, 0});
    t.frames(2);
    EXPECT_EQ(w1.get<Toucher>()->touched, (std::vector<std::string>{"a"}));
    EXPECT_EQ(w2.get<Toucher>()->touched, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(a.activeSelf());
}

TEST_F(PhysicsTest, ReenablingAnOverlappingColliderDeliversANewContact) {
    auto& a = mover("a", {0, 0, 0});
    auto& w = wall("w", {0.3f, 0, 0});
    t.frames(2);
    auto* col = a.get<engine::CircleCollider>();
    // Nothing moves in this test, so the second "a" can come only from switching the collider off
    // and on.
    col->setEnabled(false);
    t.frames(2);
    col->setEnabled(true);
    t.frames(2);
    EXPECT_EQ(w.get<Toucher>()->touched, (std::vector<std::string>{"a", "a"}));
}

TEST_F(PhysicsTest, ReactivatedObjectTouchesAgainAtItsNewPlace) {
    auto& a = mover("a", {0, 0, 0});
    auto& w = wall("w", {5, 0, 0});
    t.frames(2);
    a.setActive(false);
    // Moved while inactive, a wakes inside the wall's span of 4.5 to 5.5; a collider left at its
    // old place, 0, would touch nothing.
    a.transform().setPosition({5.2f, 0, 0});
    a.setActive(true);
    t.frames(2);
    EXPECT_EQ(w.get<Toucher>()->touched, (std::vector<std::string>{"a"}));
}

TEST_F(PhysicsTest, StaticCollidersNeverTouchEachOther) {
    auto& w1 = wall("w1", {0, 0, 0});
    // The two boxes overlap by 0.8, but neither object has a Body2D.
    wall("w2", {0.2f, 0, 0});
    t.frames(3);
    EXPECT_TRUE(w1.get<Toucher>()->touched.empty());
}

TEST_F(PhysicsTest, NotSimulatedBodyNeitherMovesNorTouches) {
    auto& a = mover("a", {0, 0, 0});
    auto& w = wall("w", {2, 0, 0});
    auto* body = a.get<engine::Body2D>();
    body->setSimulated(false);
    // Half a second at 10 units a second would carry a to 5, through the wall at 1.5 to 2.5.
    body->setVelocity({10, 0});
    t.seconds(0.5);
    EXPECT_EQ(a.transform().position().x, 0.0f);
    EXPECT_TRUE(w.get<Toucher>()->touched.empty());
}

TEST_F(PhysicsTest, DestroyedObjectIsSkipped) {
    auto& a = mover("a", {0, 0, 0});
    auto& w = wall("w", {0.3f, 0, 0});
    t.world.destroy(a);
    t.frames(3);
    EXPECT_TRUE(w.get<Toucher>()->touched.empty());
}

}  // namespace

namespace {

TEST_F(PhysicsTest, LayersKeptApartNeverTouchOthersStill) {
    auto& a = mover("a", {0, 0, 0});
    auto& b = mover("b", {0.1f, 0, 0});
    auto& w = wall("w", {0.2f, 0, 0});
    // a and b lie 0.1 apart and would overlap, but both are put on layer 1, which is told not to
    // touch itself. The wall's layer is left as it was, so each of them still meets it.
    t.world.physics().setLayersTouch(1, 1, false);
    a.get<engine::CircleCollider>()->setLayer(1);
    b.get<engine::CircleCollider>()->setLayer(1);
    t.frames(2);
    EXPECT_EQ(a.get<Toucher>()->touched, (std::vector<std::string>{"w"}));
    EXPECT_EQ(b.get<Toucher>()->touched, (std::vector<std::string>{"w"}));
    EXPECT_EQ(w.get<Toucher>()->touched.size(), 2u);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, ResizingACollidersShapeTakesEffectAtOnce) {
    auto& a = mover("a", {0, 0, 0}, 0.1f);
    auto& w = wall("w", {0.9f, 0, 0});
    t.frames(2);
    EXPECT_TRUE(w.get<Toucher>()->touched.empty()) << "0.1 + 0.5 does not reach 0.9";
    // 0.5 + 0.5 now reaches past 0.9, although neither object has moved.
    a.get<engine::CircleCollider>()->setRadius(0.5f);
    t.frames(2);
    EXPECT_EQ(w.get<Toucher>()->touched, (std::vector<std::string>{"a"}));
    w.get<engine::BoxCollider>()->setSize({0.2f, 0.2f});
    w.get<Toucher>()->touched.clear();
    // The circle now spans -1.0 to 0 and the smaller box 0.8 to 1.0. The list was cleared first,
    // so an entry could come only from a contact after these changes.
    a.get<engine::CircleCollider>()->setOffset({-0.5f, 0});
    t.frames(2);
    EXPECT_TRUE(w.get<Toucher>()->touched.empty()) << "moved away by its offset, the shapes no longer meet";
}

}  // namespace
