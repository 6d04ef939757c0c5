// One frame of the engine with many moving, colliding objects, and one heavy on routines.
#include <benchmark/benchmark.h>

#include "platform/engine/Physics.hpp"
#include "platform/engine/World.hpp"

namespace {

struct Wanderer : engine::Component {
    void onTriggerEnter(engine::GameObject&) override { ++hits; }
    void update() override {
        if (transform().position().x < -6) transform().setPosition({6, transform().position().y, 0});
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
        o.transform().setPosition({-5.0f + (i % 100) * 0.1f, -2.5f + (i / 100 % 50) * 0.1f, 0});
        o.add<Wanderer>();
        o.add<engine::Body2D>().setVelocity({-1.0f - (i % 7) * 0.3f, ((i % 5) - 2) * 0.1f});
        auto& collider = o.add<engine::CircleCollider>();
        collider.radius = 0.08f;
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
BENCHMARK(BM_FrameWithMovingColliders)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

struct Blinker : engine::Component {
    void start() override { startRoutine(blink()); }
    engine::Routine blink() {
        for (;;) {
            gameObject().setTag("A");
            co_await engine::seconds(0.05);
            gameObject().setTag("B");
            co_await engine::nextFrame();
        }
    }
};

void BM_FrameWithRoutines(benchmark::State& state) {
    engine::World world;
    for (int i = 0; i < state.range(0); ++i) world.createObject("blinker").add<Blinker>();
    world.tick(1.0f / 60);
    for (auto _ : state) world.tick(1.0f / 60);
}
BENCHMARK(BM_FrameWithRoutines)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
