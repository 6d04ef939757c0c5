// Battle frames with a steady stream of pooled enemies from the spawner, with their bullets and
// the play area's boundaries, on the game's own content.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "battle/InGameUIManager.hpp"
#include "boot/GameSetup.hpp"
#include "frontend/StageSelectManager.hpp"
#include "opponents/CreateEnemyManager.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/TimelineAsset.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "platform/services/MemoryAnalytics.hpp"
#include "state/KindCatalogue.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;

struct Battle {
    engine::World world;
    engine::ContentLibrary content{POKOTAMA_SOURCE_DIR "/content"};
    game::CreateEnemyManager* spawner = nullptr;
    std::vector<std::string> enemyOperations;
    std::size_t next = 0;
    float owed = 0;

    Battle() {
        engine::Log::setEnabled(false);
        game::registerEverything();
        content.install(world);
        // The homing enemies aim at the player's place and fly past it.
        content.addScene("Bench", R"({"objects": [{"template": "stage/Boundaries"}, {"template": "stage/EnemySpawner"},
                                                  {"name": "Shooting_Player", "position": [-3.5, 0]}]})");
        world.loadSceneNow("Bench");
        spawner = world.findByPath("CreateEnemyManager")->get<game::CreateEnemyManager>();
        // The ordinary enemies' spawn operations, as the kinds' record names them.
        for (const auto& name : spawner->_Kinds->operationNames())
            if (name.rfind("Ene0", 0) == 0) enemyOperations.push_back(name);
    }
    // One frame, placing enemies at `perSecond` along the right edge, cycling through every template.
    void frame(float perSecond) {
        for (owed += perSecond * kFrame; owed >= 1; owed -= 1) {
            const float y = -2.4f + static_cast<float>(next % 9) * 0.6f;
            spawner->transform().setPosition({5.4f, y, 0});
            spawner->spawn(enemyOperations[next++ % enemyOperations.size()]);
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

// The battle scene itself on a stage's script, one frame an iteration, with the character firing
// as a player does. The character is kept alive, so a stretch is never a frozen game over.
struct StageRun {
    engine::RecordingAudio audio{engine::CueSheet::load(POKOTAMA_SOURCE_DIR "/content/audio/cues.json")};
    engine::MemoryKeyValueStore store;
    services::MemoryAnalytics analytics;
    engine::World world;
    engine::ContentLibrary content{POKOTAMA_SOURCE_DIR "/content"};
    engine::Camera* camera = nullptr;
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
        camera = engine::Camera::findMain(world);
    }
    engine::TimelinePlayer& script() { return *world.findByPath("IngameInitializer")->get<engine::TimelinePlayer>(); }
    // When the script brings its boss in.
    double bossEntry() {
        const auto kinds = content.asset("record", "Kinds").as<game::KindCatalogue>();
        for (const auto& spawn : script().timeline()->spawns) {
            const auto operation = kinds->operation(spawn.what);
            const int number = operation ? operation->kind->number().value_or(0) : 0;
            if (number > 100 && number < 200) return spawn.time;
        }
        return 0;
    }
    // A frame with a tap every `tapEvery` frames at one of `lanes` (screen points) in turn.
    void step(int tapEvery, const std::vector<engine::Vec2>& lanes) {
        game::InGameUIManager::_LifeGage = 3;
        if (++frame % tapEvery == 0) world.input().tap(lanes[static_cast<std::size_t>(frame / tapEvery) % lanes.size()]);
        world.tick(kFrame);
    }
    std::string label(int stageIndex) const {
        std::size_t active = 0, pickups = 0, bullets = 0;
        for (const auto& o : world.objects()) {
            if (!o->activeInHierarchy()) continue;
            ++active;
            pickups += o->tag().rfind("Item_", 0) == 0 || o->tag().rfind("Gimmick_", 0) == 0;
            bullets += o->tag().rfind("Ene_Bullet", 0) == 0;
        }
        return "stage " + std::to_string(stageIndex + 1) + " active objects=" + std::to_string(active) +
               " gimmicks and pickups=" + std::to_string(pickups) + " enemy bullets=" + std::to_string(bullets);
    }
};

// Towards the middle of the right half, where the waves come in.
const std::vector<engine::Vec2> kWaveLanes{{1500, 300}, {1500, 420}, {1500, 540}, {1500, 660}, {1500, 780}};

// Arguments: the stage index and the second of its script where the stretch begins: stage 1 as
// its gauge meteor comes in among two waves, stage 2 with two meteors before its busiest waves,
// stage 3 with a shoal of bubbles before its busiest waves.
void BM_StageDensestStretch(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    StageRun run(stage);
    for (int i = 0; i < state.range(1) * 60; ++i) run.step(12, kWaveLanes);
    for (auto _ : state) run.step(12, kWaveLanes);
    state.SetLabel(run.label(stage));
}
BENCHMARK(BM_StageDensestStretch)->Args({0, 42})->Args({1, 58})->Args({2, 53})->Iterations(300)->Unit(benchmark::kMicrosecond);

// Each stage's boss fight from a little after the boss has come in: its attack patterns with
// their bullets, the character firing at it, the hits' effects.
void BM_BossFight(benchmark::State& state) {
    const int stage = static_cast<int>(state.range(0));
    StageRun run(stage);
    run.world.tick(kFrame);  // the script starts with the scene's first frame
    run.script().setTime(run.bossEntry() - 0.1);
    // The boss's place once it has come in.
    std::vector<engine::Vec2> lanes;
    for (float y : {-0.7f, 0.0f, 0.7f}) lanes.push_back(run.camera->worldToScreen({3.3f, y, 0}));
    // Past the entry and the warning, into the attacks.
    for (int i = 0; i < 8 * 60; ++i) run.step(20, lanes);
    for (auto _ : state) run.step(20, lanes);
    bool boss = false;
    for (const char* tag : {"Ene101_Medamaya", "Ene102_Princess", "Ene103_Carbonara"})
        boss = boss || run.world.findWithTag(tag) != nullptr;
    state.SetLabel(run.label(stage) + (boss ? ", boss fighting" : ", boss gone"));
}
BENCHMARK(BM_BossFight)->Arg(0)->Arg(1)->Arg(2)->Iterations(900)->Unit(benchmark::kMicrosecond);

}  // namespace
