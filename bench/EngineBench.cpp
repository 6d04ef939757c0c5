// One frame of the engine with many moving, colliding objects, and one heavy on routines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "platform/engine/Physics.hpp"
#include "platform/engine/Tween.hpp"
#include "platform/engine/World.hpp"

namespace {

struct Wanderer : engine::Component {
    void onTriggerEnter(engine::GameObject&) override { ++hits; }
    void update() override {
        if (transform().position().x < -4.8f) transform().setPosition({4.8f, transform().position().y, 0});
    }
    int hits = 0;
};

// Like the battle: a crowd on layer 1 that never touches itself, and shots on layer 2 flying
// through it.
void fillMovers(engine::World& world, int n) {
    world.physics().setLayersTouch(1, 1, false);
    world.physics().setLayersTouch(2, 2, false);
    for (int i = 0; i < n; ++i) {
        auto& o = world.createObject("mover");
        // Spread evenly over the 9.6 × 5.4 screen, as a busy battle is.
        const int columns = static_cast<int>(std::ceil(std::sqrt(n * 16.0 / 9.0)));
        const int rows = (n + columns - 1) / columns;
        o.transform().setPosition({-4.8f + 9.6f * (i % columns + 0.5f) / columns, -2.7f + 5.4f * (i / columns + 0.5f) / rows, 0});
        o.add<Wanderer>();
        o.add<engine::Body2D>().setVelocity({-1.0f - (i % 7) * 0.3f, ((i % 5) - 2) * 0.1f});
        auto& collider = o.add<engine::CircleCollider>();
        collider.setRadius(0.08f);
        collider.setLayer(i % 4 == 0 ? 2 : 1);
    }
}

void BM_FrameWithMovingColliders(benchmark::State& state) {
    engine::World world;
    fillMovers(world, static_cast<int>(state.range(0)));
    world.tick(1.0f / 60);
    for (auto _ : state) world.tick(1.0f / 60);
    state.SetLabel("objects=" + std::to_string(state.range(0)));
}
BENCHMARK(BM_FrameWithMovingColliders)->Arg(100)->Arg(300)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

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
