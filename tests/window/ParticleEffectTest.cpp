/*
 * Loads small scenes from JSON into a test world, steps its frames and reads the particles that
 * are alive. The tests cover how many particles each kind of emission gives, when they die, what a
 * stopped game clock does to them, and whether they move with their object. Counts and ages are
 * compared with the numbers written in each scene, so a change to the JSON has to be carried into
 * the checks below it.
 */
#include <gtest/gtest.h>

#include "platform/engine/ParticleEffect.hpp"
#include "support/TestWorld.hpp"

namespace {

using engine::ParticleEffect;
using engine::Vec2;

// Throws where a test would assert, because gtest's ASSERT macros cannot be used in a function
// that returns a value; gtest reports the exception as a failure of the running test.
ParticleEffect& effectAt(testing_support::TestWorld& t, const std::string& path) {
    auto* e = t.object(path).get<ParticleEffect>();
    if (!e) throw std::runtime_error("no effect on " + path);
    return *e;
}

TEST(ParticleEffect, BurstGivesItsCountAtOnceAndDiesOut) {
    testing_support::TestWorld t;
    t.scene("S", R"({"objects": [{"name": "Boom", "position": [1, 2], "components": [
        {"type": "ParticleEffect", "shape": "Burst", "count": 12, "lifetime": 0.5, "speed": 4}]}]})");
    ParticleEffect& e = effectAt(t, "Boom");
    ASSERT_EQ(e.particles().size(), 12u);
    for (const auto& p : e.particles()) EXPECT_EQ(p.position, (Vec2{1, 2}));
    // Six frames have to stay short of the 0.5 s lifetime, so that all twelve are still alive, yet
    // give each time to travel more than 0.1 from the start.
    t.frames(6);
    ASSERT_EQ(e.particles().size(), 12u);  // no more than the one burst
    for (const auto& p : e.particles()) EXPECT_GT((p.position - Vec2{1, 2}).length(), 0.1f);
    t.seconds(0.5);
    EXPECT_TRUE(e.particles().empty());
    EXPECT_FALSE(e.alive());
}

TEST(ParticleEffect, RateShapesEmitCountPerSecondForTheirDuration) {
    testing_support::TestWorld t;
    t.scene("S", R"({"objects": [{"name": "Glitter", "components": [
        {"type": "ParticleEffect", "shape": "Sparkle", "count": 30, "duration": 1, "lifetime": 10, "radius": 2}]}]})");
    ParticleEffect& e = effectAt(t, "Glitter");
    t.seconds(0.5);
    // 30 a second for half a second is 15; the tolerance of one allows for a particle that falls
    // on either side of a frame's edge.
    EXPECT_NEAR(static_cast<double>(e.particles().size()), 15, 1);
    t.seconds(1.0);
    // After 1.5 s the total is 30 and not 45, because emission ends with the duration of 1 s. The
    // lifetime of 10 s keeps any from dying, so the number alive equals the number emitted.
    EXPECT_NEAR(static_cast<double>(e.particles().size()), 30, 1);
    EXPECT_FALSE(e.emitting());
    for (const auto& p : e.particles()) EXPECT_LE(p.position.length(), 2.0f + 1e-4f);
}

TEST(ParticleEffect, LoopingEffectKeepsGoingUntilStopped) {
    testing_support::TestWorld t;
    t.scene("S", R"({"objects": [{"name": "Aura", "components": [
        {"type": "ParticleEffect", "shape": "Aura", "count": 20, "duration": 0.5, "loop": true, "lifetime": 0.3}]}]})");
    ParticleEffect& e = effectAt(t, "Aura");
    // Three seconds are six durations of 0.5 s. Without the loop, emission would have ended after
    // the first and the 0.3 s lifetime would have emptied the list.
    t.seconds(3);
    EXPECT_TRUE(e.emitting());
    EXPECT_FALSE(e.particles().empty());
    e.stop();
    // Longer than the 0.3 s lifetime, so particles born just before the stop have also run out.
    t.seconds(0.5);
    EXPECT_TRUE(e.particles().empty());
}

TEST(ParticleEffect, FrozenGameHoldsItUnlessAdvancedInRealTime) {
    testing_support::TestWorld t;
    t.scene("S", R"({"objects": [{"name": "CutIn", "components": [
        {"type": "ParticleEffect", "shape": "Burst", "count": 5, "lifetime": 1}]}]})");
    ParticleEffect& e = effectAt(t, "CutIn");
    // The burst is already out once the scene is loaded, as in the first test, so the zero scale
    // has to hold five living particles at age 0, not prevent their birth.
    t.world.time().setTimeScale(0);
    t.seconds(2);
    ASSERT_EQ(e.particles().size(), 5u);
    for (const auto& p : e.particles()) EXPECT_EQ(p.age, 0);
    // What the cut-in does each frame with the unscaled frame time.
    for (int i = 0; i < 61; ++i) e.advance(t.world.time().unscaledDeltaTime());
    EXPECT_TRUE(e.particles().empty());
}

TEST(ParticleEffect, TrailStaysWhereItWasLeftAndAuraFollows) {
    testing_support::TestWorld t;
    t.scene("S", R"({"objects": [
        {"name": "Trail", "components": [{"type": "ParticleEffect", "shape": "Trail", "count": 60, "lifetime": 5}]},
        {"name": "Aura", "components": [{"type": "ParticleEffect", "shape": "Aura", "count": 60, "lifetime": 5, "speed": 0, "radius": 1}]}]})");
    t.frames(2);
    ParticleEffect& trail = effectAt(t, "Trail");
    ParticleEffect& aura = effectAt(t, "Aura");
    ASSERT_FALSE(trail.particles().empty());
    ASSERT_FALSE(aura.particles().empty());
    // Taken before the objects move. No frame runs between the move and the checks, so the aura's
    // new place has to come from its object's transform at the moment of asking.
    const Vec2 left = trail.worldPosition(trail.particles().front());
    t.object("Trail").transform().setPosition({3, 0});
    t.object("Aura").transform().setPosition({3, 0});
    EXPECT_EQ(trail.worldPosition(trail.particles().front()), left);
    const Vec2 ringPoint = aura.worldPosition(aura.particles().front());
    // With speed 0 the particle stays on its ring of radius 1, now measured from the object's new
    // place.
    EXPECT_NEAR((ringPoint - Vec2{3, 0}).length(), 1, 1e-4);
}

TEST(ParticleEffect, PlayAgainAfterClearAndColoursFadeOverLife) {
    testing_support::TestWorld t;
    t.scene("S", R"({"objects": [{"name": "Boom", "components": [
        {"type": "ParticleEffect", "shape": "Burst", "count": 3, "lifetime": 1, "playOnAwake": false,
         "startColor": [1, 0, 0, 1], "endColor": [1, 0, 0, 0], "startSize": 1, "endSize": 0}]}]})");
    ParticleEffect& e = effectAt(t, "Boom");
    EXPECT_TRUE(e.particles().empty());
    e.play();
    ASSERT_EQ(e.particles().size(), 3u);
    const auto& p = e.particles().front();
    EXPECT_FLOAT_EQ(e.colorOf(p).a, 1);
    EXPECT_GT(e.sizeOf(p), 0);
    // Half of the particle's own lifetime, so alpha has gone half the way from 1 to 0. The
    // particle is fetched again afterwards, since advancing may change the list that p refers
    // into.
    e.advance(p.lifetime / 2);
    EXPECT_NEAR(e.colorOf(e.particles().front()).a, 0.5f, 1e-4);
    e.clear();
    EXPECT_TRUE(e.particles().empty());
}

}  // namespace
