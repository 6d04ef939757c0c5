/*
 * Runs tweens in a World ticked at 1/60 s and checks the values they write, the moment they end
 * and what stops them. A tween reads its start through a getter, writes through a setter and
 * belongs to a target, by which the manager can later kill or restart it. Durations are chosen to
 * be whole numbers of frames, so results can be compared at the exact frame where a pass ends. The
 * shake tests build worlds of their own, because their paths depend on the world's random seed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/engine/Tween.hpp"
#include "platform/engine/World.hpp"

using engine::Ease;
using engine::LoopType;
using engine::TweenTarget;
using engine::Vec3;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A component value that tweens target by component, as a picture's opacity would be.
struct Fader : engine::Component {
    float opacity = 1;
};

// The manager belongs to world, so world must stay declared above the reference to it.
struct TweenTest : ::testing::Test {
    engine::World world;
    engine::TweenManager& tweens = world.tweens();
    float value = 0;

    void frames(int n) {
        for (int i = 0; i < n; ++i) world.tick(kFrame);
    }
    // The address of value serves as the target, which is how restartAll finds these tweens. An
    // unowned target has no object whose destruction would stop them, so value must outlive the
    // tween.
    engine::Tween tweenValue(float end, float duration) {
        return tweens.to(TweenTarget::unowned(&value), [this] { return value; }, [this](const float& v) { value = v; },
                         end, duration);
    }
};

TEST(TweenEaseTest, EveryEaseRunsFromZeroToOne) {
    struct Case {
        Ease ease;
        float half;  // the share at t = 0.5
    };
    // At 0.5 OutQuad gives 1 - 0.5 * 0.5 = 0.75, InExpo gives 2 to the power -5 = 0.03125, and
    // OutExpo is one minus that. The bare exponential would give about 0.001 at 0, so the ends
    // need exact values of their own.
    const Case cases[] = {{Ease::Linear, 0.5f}, {Ease::OutQuad, 0.75f}, {Ease::InExpo, 0.03125f},
                          {Ease::OutExpo, 0.96875f}, {Ease::InOutFlash, 0.5f}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(engine::applyEase(c.ease, 0), 0) << static_cast<int>(c.ease);
        EXPECT_FLOAT_EQ(engine::applyEase(c.ease, 1), 1) << static_cast<int>(c.ease);
        EXPECT_NEAR(engine::applyEase(c.ease, 0.5f), c.half, 1e-5f) << static_cast<int>(c.ease);
    }
    EXPECT_EQ(engine::kDefaultEase, Ease::OutQuad);
}

TEST(TweenEaseTest, FlashFlickersBackAndForthWithinRange) {
    int turns = 0;
    float last = 0;
    bool rising = true;
    for (int i = 1; i <= 200; ++i) {
        const float v = engine::applyEase(Ease::InOutFlash, static_cast<float>(i) / 200);
        EXPECT_GE(v, 0);
        EXPECT_LE(v, 1);
        // True when the direction changes. While rising, a step from 0.3 to 0.2 counts as a turn,
        // and the next step up to 0.25 counts as another.
        if ((v < last) == rising) {
            ++turns;
            rising = !rising;
        }
        last = v;
    }
    EXPECT_GE(turns, 2) << "the flash should go back at least once on its way";
}

TEST_F(TweenTest, TransformHelpersEndExactlyOnTheirValues) {
    auto& parent = world.createObject("parent");
    // Shifting the parent makes world and local positions differ: the world target x = 1 is -9 in
    // local terms, while moveLocal ends at a local 1.
    parent.transform().setPosition({10, 0, 0});
    auto& a = world.createObject("a", &parent);
    auto& b = world.createObject("b", &parent);
    auto& c = world.createObject("c", &parent);
    tweens.move(a, {1, 1, 0}, 0.5f);
    tweens.moveLocal(b, {1, 1, 0}, 0.5f).ease(Ease::OutExpo);
    tweens.scale(c, {7, 7, 1}, 0.5f).ease(Ease::InExpo);
    // One frame short of 0.5 s. The following frame must land on the targets exactly, with no
    // rounding left over from the easing.
    frames(29);
    EXPECT_NE(a.transform().position(), (Vec3{1, 1, 0}));
    frames(1);
    EXPECT_EQ(a.transform().position(), (Vec3{1, 1, 0}));
    EXPECT_EQ(a.transform().localPosition(), (Vec3{-9, 1, 0}));
    EXPECT_EQ(b.transform().localPosition(), (Vec3{1, 1, 0}));
    EXPECT_EQ(c.transform().localScale(), (Vec3{7, 7, 1}));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, AnyValueTweensThroughItsGetterAndSetter) {
    engine::Color colour{0, 0, 0, 1};
    engine::Vec2 size{1700, 1700};
    tweens.to(TweenTarget::unowned(&colour), [&] { return colour; }, [&](const engine::Color& c) { colour = c; },
              engine::Color{0, 0, 0, 0}, 1.0f)
        .ease(Ease::Linear);
    tweens.to(TweenTarget::unowned(&size), [&] { return size; }, [&](const engine::Vec2& s) { size = s; },
              engine::Vec2{100, 100}, 0.25f);
    // With OutQuad as the default, half the time gives 0.75. The linear alpha above is at 0.5 in
    // the same frame, and the size finished after 15 frames.
    tweenValue(1, 1);  // the default easing
    frames(30);
    EXPECT_NEAR(colour.a, 0.5f, 1e-4f);
    EXPECT_EQ(size, (engine::Vec2{100, 100}));
    EXPECT_NEAR(value, 0.75f, 1e-4f);
    frames(30);
    EXPECT_EQ(colour, (engine::Color{0, 0, 0, 0}));
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
    struct Case {
        int loops;
        LoopType type;
        int frames;
        float expected;
        bool active;
    };
    // One pass takes 30 frames. Yoyo runs even passes backwards, so two loops end at 0 and three
    // end at 1, while Restart ends at 1. The endless yoyo has done 20 full passes after 600 frames
    // and is back at 0.
    const Case cases[] = {
        {2, LoopType::Yoyo, 15, 0.5f, true},  {2, LoopType::Yoyo, 30, 1, true},   {2, LoopType::Yoyo, 45, 0.5f, true},
        {2, LoopType::Yoyo, 60, 0, false},    {3, LoopType::Yoyo, 90, 1, false},  {2, LoopType::Restart, 45, 0.5f, true},
        {2, LoopType::Restart, 60, 1, false}, {-1, LoopType::Yoyo, 75, 0.5f, true}, {-1, LoopType::Yoyo, 600, 0, true},
        {-1, LoopType::Restart, 615, 0.5f, true},
    };
    for (const auto& c : cases) {
        // A fresh world for each case, so no tween from an earlier row is still running.
        engine::World w;
        float v = 0;
        auto t = w.tweens()
                     .to(TweenTarget::unowned(&v), [&] { return v; }, [&](const float& x) { v = x; }, 1.0f, 0.5f)
                     .ease(Ease::Linear)
                     .loops(c.loops, c.type);
        for (int i = 0; i < c.frames; ++i) w.tick(kFrame);
        EXPECT_NEAR(v, c.expected, 1e-3f) << "loops " << c.loops << " after " << c.frames << " frames";
        EXPECT_EQ(t.active(), c.active) << "loops " << c.loops << " after " << c.frames << " frames";
    }
}

TEST_F(TweenTest, UnscaledTweenRunsWhileTheGameStandsStill) {
    auto& scaled = world.createObject("scaled");
    auto& unscaled = world.createObject("unscaled");
    world.time().setTimeScale(0);
    tweens.move(scaled, {1, 0, 0}, 0.5f);
    tweens.move(unscaled, {1, 0, 0}, 0.5f).unscaled();
    frames(30);
    EXPECT_EQ(scaled.transform().position(), (Vec3{0, 0, 0}));
    EXPECT_EQ(unscaled.transform().position(), (Vec3{1, 0, 0}));
    world.time().setTimeScale(0.5f);
    // At half speed these frames are 0.25 s of game time, half the duration, and the default
    // easing turns that into 0.75.
    frames(30);
    EXPECT_NEAR(scaled.transform().position().x, 0.75f, 1e-4f) << "half speed: a quarter second of a half";
}

TEST_F(TweenTest, KillAllStopsEveryTweenOfOneTargetOnly) {
    auto& a = world.createObject("a");
    auto& b = world.createObject("b");
    auto moveA = tweens.move(a, {1, 0, 0}, 1);
    auto scaleA = tweens.scale(a, {2, 2, 1}, 1);
    auto moveB = tweens.move(b, {1, 0, 0}, 1);
    frames(30);
    // Read before the kill: killing leaves the value where it was, neither finishing the move nor
    // going back.
    const Vec3 stoppedAt = a.transform().position();
    tweens.killAll(a);
    EXPECT_FALSE(moveA.active());
    EXPECT_FALSE(scaleA.active());
    EXPECT_TRUE(moveB.active());
    frames(30);
    EXPECT_EQ(a.transform().position(), stoppedAt);
    EXPECT_EQ(b.transform().position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, HandleKillsItsOwnTween) {
    auto t = tweenValue(1, 1);
    // Shares its target with the first tween, so the checks below show that a handle stops its own
    // tween and not others on the same target.
    auto other = tweenValue(1, 2);
    frames(10);
    t.kill();
    EXPECT_FALSE(t.active());
    EXPECT_TRUE(other.active());
    t.kill();  // twice is harmless
    // A handle that was not obtained from a tween can be asked too, and reports inactive.
    EXPECT_FALSE(engine::Tween().active());
}

TEST_F(TweenTest, TweensOfADestroyedObjectStopWithoutTouchingIt) {
    auto& o = world.createObject("o");
    auto& fader = o.add<Fader>();
    int completed = 0;
    Fader* raw = &fader;
    // The component is the target here and the object is the target of the move below, so both
    // kinds of owner are covered by one destruction.
    auto fade = tweens
                    .to(fader, [raw] { return raw->opacity; }, [raw](const float& v) { raw->opacity = v; }, 0.0f, 1.0f)
                    .onComplete([&] { ++completed; });
    auto move = tweens.move(o, {5, 0, 0}, 1).onComplete([&] { ++completed; });
    frames(10);
    world.destroy(o);
    frames(60);  // the object is freed at the end of the first of these; the sanitizer sees any touch
    EXPECT_FALSE(fade.active());
    EXPECT_FALSE(move.active());
    // Being stopped by destruction is not completion, so neither callback runs.
    EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, CompletionRunsOnceAfterTheLastPass) {
    int completed = 0;
    int killedCompleted = 0;
    // Three passes of 15 frames end on frame 45, and completion belongs to the whole run, not to
    // each pass.
    tweenValue(1, 0.25f).loops(3).onComplete([&] { ++completed; });
    tweenValue(1, 0.25f).onComplete([&] { ++killedCompleted; }).kill();
    frames(44);
    EXPECT_EQ(completed, 0);
    frames(1);
    EXPECT_EQ(completed, 1);
    frames(120);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(killedCompleted, 0);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
    // The callback adds a tween while the manager is still finishing this one, so starting tweens
    // from a completion has to be allowed.
    tweenValue(1, 0.5f).onComplete([this] { tweenValue(0, 0.5f).ease(Ease::Linear); });
    frames(30);
    EXPECT_EQ(value, 1);
    frames(15);
    // Halfway after exactly 15 frames, so the second tween took no time from the frame in which
    // the first one ended.
    EXPECT_NEAR(value, 0.5f, 1e-3f);
    frames(15);
    EXPECT_EQ(value, 0);
}

TEST_F(TweenTest, DelayHoldsThenStartsFromTheValueAtThatMoment) {
    tweenValue(1, 0.5f).delay(0.5f).ease(Ease::Linear);
    frames(20);
    EXPECT_EQ(value, 0);
    value = 0.5f;  // changed during the delay: the tween starts from here
    // The delay ends at frame 30 and this reaches frame 45, halfway from 0.5 to 1, which is 0.75.
    // A start value read at creation would give 0.5.
    frames(25);
    EXPECT_NEAR(value, 0.75f, 1e-3f);
    frames(15);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenTest, RestartAllGoesBackToTheStartValue) {
    value = 1;
    auto fade = tweenValue(0, 0.75f).ease(Ease::InExpo).loops(-1);
    // A pass is 45 frames long, so the tween is still in its first one.
    frames(40);
    const float after40 = value;
    EXPECT_LT(after40, 1);
    // The start value is back at once, before the next tick.
    tweens.restartAll(TweenTarget::unowned(&value));
    EXPECT_EQ(value, 1);
    EXPECT_TRUE(fade.active());
    frames(40);
    EXPECT_EQ(value, after40) << "after a restart the tween runs as if it were new";
}

TEST_F(TweenTest, ZeroLengthTweenShowsItsEndValueEvenWhenEndless) {
    auto t = tweenValue(3, 0).loops(-1, LoopType::Yoyo);
    // With no duration, a pass could repeat without end inside one frame. The tween instead shows
    // its end value and finishes, whatever the number of loops.
    frames(1);
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(t.active());
}

std::vector<Vec3> shakeTrajectory(std::uint64_t seed) {
    engine::World w;
    // Seeded before the shake is started, so the same seed gives the same path from the first
    // frame on.
    w.random().seed(seed);
    auto& camera = w.createObject("Pixel");
    camera.transform().setPosition({2, 3, -10});
    w.tweens().shakePosition(camera, 0.5f, 0.25f, 10, 90, true);
    std::vector<Vec3> path;
    // The shake ends on frame 30. One more frame shows that the camera then stays put.
    for (int i = 0; i < 31; ++i) {
        w.tick(kFrame);
        path.push_back(camera.transform().position());
    }
    return path;
}

TEST(TweenShakeTest, ShakeMovesWithinItsStrengthAndReturnsHome) {
    const auto path = shakeTrajectory(7);
    const Vec3 home{2, 3, -10};
    float furthest = 0;
    for (const auto& p : path) {
        const float away = (p - home).length();
        EXPECT_LE(away, 0.25f + 1e-4f);
        EXPECT_EQ(p.z, home.z);
        furthest = std::max(furthest, away);
    }
    // Without a lower bound, a shake that does not move at all would pass the checks above.
    EXPECT_GT(furthest, 0.1f);
    // Index 29 is the thirtieth frame, 0.5 s in, where the camera must be exactly home and not
    // merely close.
    EXPECT_EQ(path[29], home);
    EXPECT_EQ(path.back(), home);
}

TEST(TweenShakeTest, SameSeedShakesTheSameWay) {
    const auto first = shakeTrajectory(7);
    EXPECT_EQ(shakeTrajectory(7), first);
    // Guards against a shake that ignores the seed, which would pass the equality check as well.
    EXPECT_NE(shakeTrajectory(8), first);
}

TEST(TweenShakeTest, FadingShakeSwingsLessTowardsItsEnd) {
    engine::World w;
    auto& o = w.createObject("o");
    w.tweens().shakePosition(o, 1, 1, 10, 90, true);
    float firstThird = 0, lastThird = 0;
    for (int i = 1; i <= 60; ++i) {
        w.tick(kFrame);
        // The object starts at the origin, so the length of its position is the distance it was
        // shaken.
        const float away = o.transform().position().length();
        // The largest swings of frames 1 to 20 and 41 to 60 are compared, as a single frame may
        // happen to lie near the centre at either end.
        if (i <= 20) firstThird = std::max(firstThird, away);
        if (i > 40) lastThird = std::max(lastThird, away);
    }
    EXPECT_LT(lastThird, firstThird / 2);
}

}  // namespace
