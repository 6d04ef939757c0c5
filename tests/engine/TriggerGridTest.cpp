// The cases a grid broad phase can get wrong, each checked against what the shapes really do.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Physics.hpp"
#include "support/TestWorld.hpp"

using engine::Component;
using engine::GameObject;
using testing_support::TestWorld;

namespace {

using Pair = std::pair<int, int>;

// Each contact is told to both sides; the side with the lower number writes it down.
struct PairRecorder : Component {
    // The object's index in the fixture's list, which lets a logged pair be compared with pairs of
    // indices.
    int number = 0;
    // Borrowed from the fixture and null until thing() sets it, which has to happen before a
    // contact is delivered.
    std::vector<Pair>* log = nullptr;
    int touches = 0;
    // Both sides count the touch, but one contact leaves a single pair with the lower number
    // first. The other object must carry a PairRecorder as well, which holds for whatever thing()
    // creates.
    void onTriggerEnter(GameObject& other) override {
        ++touches;
        const int theirs = other.get<PairRecorder>()->number;
        if (number < theirs) log->push_back({number, theirs});
    }
};

struct TriggerGridTest : ::testing::Test {
    TestWorld t;
    std::vector<Pair> log;
    // Entries stay here after their objects are destroyed, so numbers are not used twice within a
    // test. Such an entry must not be followed any more.
    std::vector<GameObject*> things;

    GameObject& thing(engine::Vec3 at, engine::Vec2 velocity, bool moving) {
        auto& o = t.world.createObject("o" + std::to_string(things.size()));
        o.transform().setPosition(at);
        auto& r = o.add<PairRecorder>();
        // Taken before the object is appended, so the number equals its own index.
        r.number = static_cast<int>(things.size());
        r.log = &log;
        // Without a body the velocity is ignored. The body also decides what can touch: two things
        // that both lack one make no contact.
        if (moving) o.add<engine::Body2D>().setVelocity(velocity);
        things.push_back(&o);
        return o;
    }
    // With the default arguments the circle stands still but has a body, so it can touch things
    // that have none.
    GameObject& circle(engine::Vec3 at, float radius, engine::Vec2 velocity = {}, bool moving = true) {
        auto& o = thing(at, velocity, moving);
        o.add<engine::CircleCollider>().setRadius(radius);
        return o;
    }
    GameObject& box(engine::Vec3 at, engine::Vec2 size) {
        auto& o = thing(at, {}, false);
        o.add<engine::BoxCollider>().setSize(size);
        return o;
    }
    int touches(const GameObject& o) const { return o.get<PairRecorder>()->touches; }
};

TEST_F(TriggerGridTest, ThingsMovingTogetherAcrossCellEdgesTouchOnce) {
    // Side by side and overlapping, both racing over many cells in every direction.
    const engine::Vec2 directions[] = {{3, 0}, {-3, 0}, {0, 3}, {0, -3}, {2.1f, -2.3f}, {-1.7f, 2.9f}};
    for (const auto v : directions) {
        log.clear();
        auto& a = circle({0, 0, 0}, 0.1f, v);
        // The centres are 0.158 apart and the radii add up to 0.2. With equal velocities the
        // overlap lasts, so a second touch could only mean that the pair was lost and found again
        // on the way.
        auto& b = circle({0.15f, 0.05f, 0}, 0.1f, v);
        t.frames(90);
        EXPECT_EQ(touches(a), 1) << "moving " << v.x << "," << v.y;
        EXPECT_EQ(touches(b), 1) << "moving " << v.x << "," << v.y;
        t.world.destroy(a);
        t.world.destroy(b);
        // Lets the world finish removing the two before the next pair is placed on the same spot.
        t.frames(1);
    }
}

TEST_F(TriggerGridTest, AMoverCrossingCellsMeetsWhatItPassesOnceEach) {
    auto& mover = circle({-3, 0.02f, 0}, 0.05f, {4, 0});
    std::vector<GameObject*> posts;
    // The posts stand from -2.5 to 3.0, 0.5 apart, and the mover's reach to a post is 0.1, so it
    // meets them one at a time.
    for (int i = 0; i < 12; ++i) posts.push_back(&circle({-2.5f + 0.5f * i, 0, 0}, 0.05f, {}, false));
    t.frames(120);
    EXPECT_EQ(touches(mover), 12);
    for (auto* p : posts) EXPECT_EQ(touches(*p), 1) << p->name();
}

TEST_F(TriggerGridTest, LargeAndSmallCollidersTogether) {
    // A crowd of small things sets the cells; a wall many cells long and a big moving disc cross them.
    for (int i = 0; i < 40; ++i) circle({-4.0f + 0.2f * i, 3, 0}, 0.05f, {}, true);
    // Covers x from -6 to 6 and y from -0.25 to 0.25. The disc's lowest point is at 0.1, so the
    // two overlap.
    auto& wall = box({0, 0, 0}, {12, 0.5f});
    auto& disc = circle({0, 1.6f, 0}, 1.5f);
    auto& inside = circle({5.9f, 0.1f, 0}, 0.02f);      // deep in the wall's far end
    auto& touchingBoth = circle({-0.2f, 0.38f, 0}, 0.2f);  // wall below, disc above
    // The wall's corner is at (6, 0.25), about 0.32 away, far more than the radius of 0.05.
    auto& clear = circle({6.2f, 0.5f, 0}, 0.05f);         // beyond the wall's corner
    t.frames(2);
    EXPECT_EQ(touches(inside), 1);
    EXPECT_EQ(touches(touchingBoth), 2);
    EXPECT_EQ(touches(clear), 0);
    EXPECT_EQ(touches(wall), 3) << "the disc, the one inside and the one on top";
    // The row 1.4 above the disc's centre: those within its reach touch it and nothing else.
    int reach = 0;
    for (int i = 0; i < 40; ++i) {
        const float x = -4.0f + 0.2f * i;
        // The reach is 1.5 + 0.05 and the row lies 1.4 above the centre, so |x| must stay below
        // about 0.665. That leaves the seven from -0.6 to 0.6.
        const int expected = std::sqrt(x * x + 1.4f * 1.4f) < 1.55f;
        // The row was created first, so the loop index is also the index in the list.
        EXPECT_EQ(touches(*things[static_cast<std::size_t>(i)]), expected) << "row " << i;
        reach += expected;
    }
    EXPECT_EQ(reach, 7);
    EXPECT_EQ(touches(disc), 2 + reach) << "the wall, the one below it and the row above";
}

TEST_F(TriggerGridTest, ColliderMovedOrResizedByHandTouchesWhereItNowIs) {
    auto& a = circle({0, 0, 0}, 0.05f);
    auto& far = circle({30, -20, 0}, 0.05f, {}, false);
    auto& near = circle({0.5f, 0, 0}, 0.05f, {}, false);
    t.frames(2);
    EXPECT_EQ(touches(a), 0);
    a.transform().setPosition({30.05f, -20, 0});
    t.frames(1);
    EXPECT_EQ(touches(far), 1) << "moved across the world, it touches in the next step";
    a.transform().setPosition({0, 0, 0});
    // Gives the contact with the far circle time to end, so that touching it again later counts as
    // new.
    t.frames(2);
    a.get<engine::CircleCollider>()->setRadius(0.5f);
    t.frames(1);
    EXPECT_EQ(touches(near), 1) << "grown past a cell, it reaches its neighbour";
    // Reach shrinks to 0.06 against a distance of 0.5, which ends this contact before the radius
    // grows again.
    a.get<engine::CircleCollider>()->setRadius(0.01f);
    t.frames(2);
    // The far circle is about 36.06 away, within a reach of 40.05.
    a.get<engine::CircleCollider>()->setRadius(40);
    t.frames(1);
    EXPECT_EQ(touches(far), 2) << "grown to cover the world, it reaches the far one too";
    EXPECT_EQ(touches(near), 2);
}

TEST_F(TriggerGridTest, ThingsFarOutsideTheScreenStillMeetOnlyWhatTheyTouch) {
    struct Case {
        float x, y;
    };
    // At 5e8 neighbouring floats are 32 apart, so an offset of 0.25 vanishes and the first two
    // circles share one position. The offset of 1000 becomes 992 and still keeps the third clear.
    const Case places[] = {{1e6f, 0}, {-1e6f, 1e6f}, {0, -3e7f}, {5e8f, 5e8f}};
    for (const auto& p : places) {
        log.clear();
        const std::size_t first = things.size();
        circle({p.x, p.y, 0}, 0.2f);
        circle({p.x + 0.25f, p.y, 0}, 0.2f, {}, false);
        circle({p.x + 1e3f, p.y, 0}, 0.2f);  // far in the same border cells, not touching
        t.frames(2);
        EXPECT_EQ(log, (std::vector<Pair>{{static_cast<int>(first), static_cast<int>(first + 1)}})) << p.x << "," << p.y;
        // Starts at this case's first object, because the earlier ones are already gone.
        for (std::size_t i = first; i < things.size(); ++i) t.world.destroy(*things[i]);
        t.frames(1);
    }
}

TEST_F(TriggerGridTest, AThingAtNoNumberTouchesNothingAndStopsNothing) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Both odd circles have bodies, so nothing but their positions keeps them from making
    // contacts. The ordinary pair below must still meet in the same step.
    auto& lost = circle({inf, 0, 0}, 0.1f);
    auto& broken = circle({nan, nan, 0}, 0.1f);
    auto& a = circle({0, 0, 0}, 0.1f);
    auto& b = circle({0.1f, 0, 0}, 0.1f, {}, false);
    t.frames(2);
    EXPECT_EQ(touches(lost), 0);
    EXPECT_EQ(touches(broken), 0);
    EXPECT_EQ(touches(a), 1);
    EXPECT_EQ(touches(b), 1);
}

// A seeded crowd of mixed sizes and speeds, some wrapping round, against every pair tried by hand.
TEST_F(TriggerGridTest, BeginContactsOfACrowdAreExactlyTheNewOverlapsOfEachStep) {
    std::mt19937 random(15);
    std::uniform_real_distribution<float> across(-5, 5), speed(-4, 4), size(0, 1);
    for (int i = 0; i < 300; ++i) {
        const float s = size(random);
        // A value of 0.5 gives a radius of 0.08, and 0.95 gives 2.4.
        const float radius = s < 0.9f ? 0.03f + 0.1f * s : 0.5f + 2 * s;  // a few big ones
        circle({across(random), across(random), 0}, radius, {speed(random), speed(random)}, i % 10 != 0);
    }
    t.frames(1);  // everything wakes up and joins the world
    ASSERT_TRUE(log.empty());
    std::set<Pair> touching;
    int begins = 0;
    auto& physics = t.world.physics();
    for (int step = 0; step < 60; ++step) {
        std::vector<engine::Vec2> at;
        // Recorded before the step, because the expected contacts are those of the positions from
        // which the step begins.
        for (auto* o : things) at.push_back(o->transform().position().xy());
        log.clear();
        physics.step(0.02f);
        // Stepping and delivering by hand, instead of running a frame, puts the contacts of
        // exactly one step into the log.
        physics.deliverContacts();
        std::set<Pair> now;
        std::vector<Pair> expected;
        for (std::size_t i = 0; i < things.size(); ++i)
            for (std::size_t j = i + 1; j < things.size(); ++j) {
                const bool bothStill = !things[i]->get<engine::Body2D>() && !things[j]->get<engine::Body2D>();
                const float reach = things[i]->get<engine::CircleCollider>()->radius() + things[j]->get<engine::CircleCollider>()->radius();
                const engine::Vec2 d = at[j] - at[i];
                // Circles that just meet at their edges do not count as overlapping. Comparing
                // squares avoids the root.
                if (bothStill || d.x * d.x + d.y * d.y >= reach * reach) continue;
                const Pair p{static_cast<int>(i), static_cast<int>(j)};
                now.insert(p);
                if (!touching.count(p)) expected.push_back(p);
            }
        // Contacts may be delivered in a different order. The expected list is already sorted,
        // since both loops count upwards.
        std::sort(log.begin(), log.end());
        ASSERT_EQ(log, expected) << "step " << step;
        begins += static_cast<int>(expected.size());
        touching = now;
        // Those that left the screen come back on the other side, as the battle's do.
        for (auto* o : things) {
            const engine::Vec3 p = o->transform().position();
            // Mirrors x and keeps the velocity, so something that left at 5.03 enters again from
            // -5.03. It happens before positions are next recorded, so overlaps made by the jump
            // count in the following step.
            if (std::abs(p.x) > 5) o->transform().setPosition({-p.x, p.y, 0});
        }
    }
    EXPECT_GT(begins, 100) << "the crowd really meets";
}

}  // namespace
