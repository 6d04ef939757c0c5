// Battle frames with a steady stream of pooled enemies from the spawner, with their bullets and
// the play area's boundaries, on the game's own content.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "opponents/CreateEnemyManager.hpp"
#include "opponents/Opponents.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/EngineComponents.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/World.hpp"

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
