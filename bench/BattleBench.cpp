// Battle frames with a steady stream of pooled enemies from the spawner, with their bullets and
// the play area's boundaries, on the game's own content.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle/InGameUIManager.hpp"
#include "boot/GameSetup.hpp"
#include "frontend/StageSelectManager.hpp"
#include "opponents/CreateEnemyManager.hpp"
#include "opponents/OpponentsRegistration.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/EngineComponents.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "platform/services/MemoryAnalytics.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Battle {
    engine::World world;
    engine::ContentLibrary content{POKOTAMA_SOURCE_DIR "/content"};
    game::CreateEnemyManager* spawner = nullptr;
    std::vector<const engine::Operation*> enemyOperations;
    std::size_t next = 0;
    float owed = 0;

    Battle() {
        engine::Log::setEnabled(false);
        engine::registerEngineComponents();
        game::registerOpponents();
        content.install(world);
        // The homing enemies aim at the player's place and fly past it.
        content.addScene("Bench", R"({"objects": [{"template": "stage/Boundaries"}, {"template": "stage/EnemySpawner"},
                                                  {"name": "Shooting_Player", "position": [-3.5, 0]}]})");
        world.loadSceneNow("Bench");
        spawner = world.findByPath("CreateEnemyManager")->get<game::CreateEnemyManager>();
        const auto* type = engine::ComponentRegistry::instance().find("CreateEnemyManager");
        for (const auto& op : type->operations)
            if (op.name.rfind("Ene0", 0) == 0) enemyOperations.push_back(&op);
    }
    // One frame, placing enemies at `perSecond` along the right edge, cycling through every template.
    void frame(float perSecond) {
        for (owed += perSecond * kFrame; owed >= 1; owed -= 1) {
            const float y = -2.4f + static_cast<float>(next % 9) * 0.6f;
            spawner->transform().setPosition({5.4f, y, 0});
            enemyOperations[next++ % enemyOperations.size()]->run(*spawner);
        }
        world.tick(kFrame);
    }
};

void BM_BattleFrameWithEnemyStream(benchmark::State& state) {
    Battle battle;
    const auto perSecond = static_cast<float>(state.range(0));
    for (int i = 0; i < 10 * 60; ++i) battle.frame(perSecond);  // fill the pools to their steady size
    for (auto _ : state) battle.frame(perSecond);
    std::size_t active = 0;
    for (const auto& o : battle.world.objects()) active += o->activeInHierarchy();
    state.SetLabel("enemies/s=" + std::to_string(state.range(0)) + " active objects=" + std::to_string(active));
}
BENCHMARK(BM_BattleFrameWithEnemyStream)->Arg(5)->Arg(30)->Arg(120)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The battle scene itself through the densest stretch of a stage's script (several waves on
// screen, their bullets, the gimmicks and the pickups they release, the character firing at them),
// one frame an iteration. The character is kept alive, so the stretch is never a frozen game over.
struct StageRun {
    engine::RecordingAudio audio{engine::CueSheet::load(POKOTAMA_SOURCE_DIR "/content/audio/cues.json")};
    engine::MemoryKeyValueStore store;
    services::MemoryAnalytics analytics;
    engine::World world;
    engine::ContentLibrary content{POKOTAMA_SOURCE_DIR "/content"};
    int frame = 0;

    explicit StageRun(int stageIndex) {
        engine::Log::setEnabled(false);
        game::registerEverything();
        content.install(world);
        world.provide<engine::AudioEngine>(&audio);
        world.provide<engine::KeyValueStore>(&store);
        world.provide<services::Analytics>(&analytics);
        game::StageSelectManager::_PlayGameStageNumber = stageIndex;
        world.loadSceneNow("InGameScene");
    }
    // A frame with a tap every 12 frames towards the middle of the right half, as a player fires.
    void step() {
        game::InGameUIManager::_LifeGage = 3;
        if (++frame % 12 == 0) world.input().tap({1500.0f, 300.0f + static_cast<float>(frame / 12 % 5) * 120.0f});
        world.tick(kFrame);
    }
};

// Arguments: the stage index and the second of its script where the stretch begins: stage 1 as
// its gauge meteor comes in among two waves, stage 2 with two meteors before its busiest waves,
// stage 3 with a shoal of bubbles before its busiest waves.
void BM_StageDensestStretch(benchmark::State& state) {
    StageRun run(static_cast<int>(state.range(0)));
    for (int i = 0; i < state.range(1) * 60; ++i) run.step();
    for (auto _ : state) run.step();
    std::size_t active = 0, pickups = 0;
    for (const auto& o : run.world.objects()) {
        if (!o->activeInHierarchy()) continue;
        ++active;
        pickups += o->tag().rfind("Item_", 0) == 0 || o->tag().rfind("Gimmick_", 0) == 0;
    }
    state.SetLabel("stage " + std::to_string(state.range(0) + 1) + " active objects=" + std::to_string(active) +
                   " gimmicks and pickups=" + std::to_string(pickups));
}
BENCHMARK(BM_StageDensestStretch)->Args({0, 42})->Args({1, 58})->Args({2, 53})->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
