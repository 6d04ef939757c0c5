// One frame of the engine with many moving triggers (with Box2D alone on the same crowd beside
// it), and one heavy on routines.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cmath>

#include "platform/engine/Physics.hpp"
#include "platform/engine/Time.hpp"
#include "platform/engine/Tween.hpp"
#include "platform/engine/World.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr float kLeftEdge = -4.8f, kRightEdge = 4.8f;
constexpr float kRadius = 0.08f;
// Ten seconds of play: the crowd, moving at different speeds and coming round at the edge, has
// spread over the screen.
constexpr int kWarmUpFrames = 600;
constexpr int kMeasuredFrames = 120;

struct Wanderer : engine::Component {
    void onTriggerEnter(engine::GameObject&) override { ++hits; }
    void update() override {
        if (transform().position().x < kLeftEdge) transform().setPosition({kRightEdge, transform().position().y, 0});
    }
    int hits = 0;
};

// Like the battle: a crowd on layer 1 that never touches itself, and shots on layer 2 flying
// through it.
void fillMovers(engine::World& world, int n) {
    world.physics().setLayersTouch(1, 1, false);
    world.physics().setLayersTouch(2, 2, false);
    const int columns = static_cast<int>(std::ceil(std::sqrt(n * 16.0 / 9.0)));
    const int rows = (n + columns - 1) / columns;
    for (int i = 0; i < n; ++i) {
        auto& o = world.createObject("mover");
        // Spread evenly over the 9.6 × 5.4 screen, as a busy battle is.
        o.transform().setPosition({-4.8f + 9.6f * (i % columns + 0.5f) / columns, -2.7f + 5.4f * (i / columns + 0.5f) / rows, 0});
        o.add<Wanderer>();
        o.add<engine::Body2D>().setVelocity({-1.0f - (i % 7) * 0.3f, ((i % 5) - 2) * 0.1f});
        auto& collider = o.add<engine::CircleCollider>();
        collider.setRadius(kRadius);
        collider.setLayer(i % 4 == 0 ? 2 : 1);
    }
}

// The same crowd in a bare Box2D world, as the engine had it before: sensor circles on dynamic
// bodies, filtered by the same layers, brought round at the same edge.
class Box2dCrowd {
public:
    explicit Box2dCrowd(engine::World& world) : world_(b2Vec2(0, 0)) {
        world_.SetAllowSleeping(false);
        world_.SetContinuousPhysics(false);
        world_.SetContactListener(&listener_);
        for (const auto& o : world.objects()) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.gravityScale = 0;
            def.fixedRotation = true;
            def.position = {o->transform().position().x, o->transform().position().y};
            const engine::Vec2 v = o->get<engine::Body2D>()->velocity();
            def.linearVelocity = {v.x, v.y};
            b2Body* body = world_.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = kRadius;
            b2FixtureDef fixture;
            fixture.shape = &circle;
            fixture.isSensor = true;
            const int layer = o->get<engine::CircleCollider>()->layer();
            fixture.filter.categoryBits = static_cast<std::uint16_t>(1u << layer);
            fixture.filter.maskBits = static_cast<std::uint16_t>(~fixture.filter.categoryBits);
            body->CreateFixture(&fixture);
            bodies_.push_back(body);
        }
    }
    // Steps as often as the engine does: on its fixed step, not every frame.
    void frame() {
        sinceStep_ += kFrame;
        while (sinceStep_ + 1e-9 >= engine::Time::kFixedStep) {
            sinceStep_ -= engine::Time::kFixedStep;
            world_.Step(static_cast<float>(engine::Time::kFixedStep), 4, 2);
        }
        for (b2Body* b : bodies_)
            if (b->GetPosition().x < kLeftEdge) b->SetTransform({kRightEdge, b->GetPosition().y}, 0);
    }
    long begins() const { return listener_.begins; }

private:
    struct Listener : b2ContactListener {
        void BeginContact(b2Contact*) override { ++begins; }
        long begins = 0;
    };
    b2World world_;
    Listener listener_;
    std::vector<b2Body*> bodies_;
    double sinceStep_ = 0;
};

double secondsOf(auto&& work) {
    const auto begin = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
}

// Frames of the engine after the warm-up, each followed by the same frame of Box2D alone; the
// benchmark's time is the engine's, the counters give Box2D's and how many times slower it is.
void BM_FrameWithMovingColliders(benchmark::State& state) {
    engine::World world;
    fillMovers(world, static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpFrames; ++i) world.tick(kFrame);
    Box2dCrowd box2d(world);
    for (int i = 0; i < 3; ++i) box2d.frame();  // makes its contacts, as a running world has them
    double box2dSeconds = 0, engineSeconds = 0;
    for (auto _ : state) {
        const double engineFrame = secondsOf([&] { world.tick(kFrame); });
        state.SetIterationTime(engineFrame);
        engineSeconds += engineFrame;
        box2dSeconds += secondsOf([&] { box2d.frame(); });
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["box2d_ms"] = box2dSeconds / frames * 1e3;
    state.counters["engine_ms"] = engineSeconds / frames * 1e3;
    state.counters["box2d_over_engine"] = box2dSeconds / engineSeconds;
    state.SetLabel("objects=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_FrameWithMovingColliders)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(kMeasuredFrames)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Each blinker runs a routine and two endless tweens, like a pulsing effect or a pop-up number.
struct Blinker : engine::Component {
    void start() override {
        startRoutine(blink());
        auto& tweens = world().tweens();
        tweens.scale(gameObject(), {1.5f, 1.5f, 1}, 0.4f).loops(-1, engine::LoopType::Yoyo);
        tweens.moveLocal(gameObject(), {0, 1, 0}, 0.7f).loops(-1, engine::LoopType::Restart).unscaled();
    }
    engine::Routine blink() {
        for (;;) {
            gameObject().setTag("A");
            co_await engine::seconds(0.05);
            gameObject().setTag("B");
            co_await engine::nextFrame();
        }
    }
};

void BM_FrameWithRoutinesAndTweens(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject("blinker").add<Blinker>();
    world.tick(1.0f / 60);
    for (auto _ : state) world.tick(1.0f / 60);
}
BENCHMARK(BM_FrameWithRoutinesAndTweens)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
