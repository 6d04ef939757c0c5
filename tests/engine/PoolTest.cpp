/*
 * Spawns and despawns copies of one template and checks which object comes back and how often its
 * components were told. The template has a child with its own SpawnCounter, so the tests can see
 * whether the call reaches below the root.
 */
#include <gtest/gtest.h>

#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ObjectPool.hpp"
#include "support/TestWorld.hpp"

using engine::Component;
using testing_support::TestWorld;

namespace {

struct SpawnCounter : Component {
    int spawned = 0;
    void onSpawned() override { ++spawned; }
};

struct PoolTest : ::testing::Test {
    TestWorld t;
    void SetUp() override {
        // The template names this component type by its string, so the type is registered before a
        // copy is built.
        engine::ComponentRegistry::instance().add<SpawnCounter>("SpawnCounter");
        t.content.addTemplate("shot", R"({"name": "Shot", "tag": "Player_Bullet_01",
            "components": [{"type": "SpawnCounter"}], "children": [{"name": "Glow", "components": [{"type": "SpawnCounter"}]}]})");
        t.content.addScene("S", R"({"objects": []})");
        t.world.loadSceneNow("S");
    }
};

TEST_F(PoolTest, SpawnReusesAnInactiveCopyAndTellsEveryComponent) {
    auto& pool = t.world.pool();
    auto& first = pool.spawn("shot", {1, 2, 0});
    EXPECT_EQ(first.get<SpawnCounter>()->spawned, 1);
    EXPECT_EQ(first.findChild("Glow")->get<SpawnCounter>()->spawned, 1);
    pool.despawn(first);
    auto& again = pool.spawn("shot", {3, 4, 0}, 90);
    // The same address shows that the object was reused, while the counters going from 1 to 2 show
    // that its components were told again.
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.activeSelf());
    EXPECT_EQ(again.get<SpawnCounter>()->spawned, 2);
    EXPECT_EQ(again.findChild("Glow")->get<SpawnCounter>()->spawned, 2);
    EXPECT_EQ(again.transform().position(), (engine::Vec3{3, 4, 0}));
    EXPECT_FLOAT_EQ(again.transform().rotation(), 90);
    EXPECT_EQ(pool.size("shot"), 1u);
}

TEST_F(PoolTest, ActiveCopiesAreNotHandedOutTwice) {
    auto& pool = t.world.pool();
    // a is still active when b is asked for, so the pool has to build a second copy.
    auto& a = pool.spawn("shot", {});
    auto& b = pool.spawn("shot", {});
    EXPECT_NE(&a, &b);
    EXPECT_EQ(a.tag(), "Player_Bullet_01");
    EXPECT_EQ(pool.size("shot"), 2u);
}

TEST_F(PoolTest, SecondDespawnIsHarmless) {
    auto& pool = t.world.pool();
    auto& a = pool.spawn("shot", {});
    pool.despawn(a);
    // If this put a into the pool a second time, the next two spawns could both return it, and two
    // users would share one object.
    pool.despawn(a);
    auto& b = pool.spawn("shot", {});
    auto& c = pool.spawn("shot", {});
    EXPECT_EQ(&b, &a);
    EXPECT_NE(&c, &a);
}

TEST_F(PoolTest, UnknownTemplateIsAContentError) {
    EXPECT_THROW(t.world.pool().spawn("nothing", {}), engine::ContentError);
}

}  // namespace
