// Boss fights of the three stages in the battle scene, from a little after each boss has come in:
// the boss's attack patterns with their bullets, the character firing at it, the hits' effects.
#include <benchmark/benchmark.h>

#include <string>

#include "boot/GameSetup.hpp"
#include "frontend/StageSelectManager.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/Input.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "platform/services/MemoryAnalytics.hpp"

namespace {

constexpr float kFrame = 1.0f / 60;
// Where each stage script brings its boss in.
constexpr double kBossEntry[] = {87.5, 95.5, 103.5};
constexpr const char* kBosses[] = {"Ene101_Medamaya", "Ene102_Princess", "Ene103_Carbonara"};

struct BossFight {
    engine::RecordingAudio audio{engine::CueSheet::load(POKOTAMA_SOURCE_DIR "/content/audio/cues.json")};
    engine::MemoryKeyValueStore store;
    services::MemoryAnalytics analytics;
    engine::World world;
    engine::ContentLibrary content{POKOTAMA_SOURCE_DIR "/content"};
    engine::Camera* camera = nullptr;
    int frame = 0;

    explicit BossFight(int stageIndex) {
        engine::Log::setEnabled(false);
        game::registerEverything();
        content.install(world);
        world.provide<engine::AudioEngine>(&audio);
        world.provide<engine::KeyValueStore>(&store);
        world.provide<services::Analytics>(&analytics);
        game::StageSelectManager::_PlayGameStageNumber = stageIndex;
        world.loadSceneNow("InGameScene");
        world.tick(kFrame);
        world.findByPath("IngameInitializer")->get<engine::TimelinePlayer>()->setTime(kBossEntry[stageIndex] - 0.1);
        camera = engine::Camera::findMain(world);
    }
    // A frame with a tap every 20 frames at the boss's lane, as a player keeps firing at it.
    void step() {
        if (++frame % 20 == 0) {
            const float y = -0.7f + static_cast<float>(frame / 20 % 3) * 0.7f;
            world.input().tap(camera->worldToScreen({3.3f, y, 0}));
        }
        world.tick(kFrame);
    }
};

void BM_BossFight(benchmark::State& state) {
    BossFight fight(static_cast<int>(state.range(0)));
    // Past the entry and the warning, into the attacks.
    for (int i = 0; i < 8 * 60; ++i) fight.step();
    for (auto _ : state) fight.step();
    std::size_t active = 0, bullets = 0;
    for (const auto& o : fight.world.objects()) {
        active += o->activeInHierarchy();
        bullets += o->activeInHierarchy() && o->tag().rfind("Ene_Bullet", 0) == 0;
    }
    const bool boss = fight.world.findWithTag(kBosses[state.range(0)]) != nullptr;
    state.SetLabel("stage " + std::to_string(state.range(0) + 1) + (boss ? " boss fighting," : " boss gone,") +
                   " enemy bullets=" + std::to_string(bullets) + " active objects=" + std::to_string(active));
}
BENCHMARK(BM_BossFight)->Arg(0)->Arg(1)->Arg(2)->Iterations(900)->Unit(benchmark::kMicrosecond);

}  // namespace
