/*
 * Compares the spawns in three stage timelines with a recorded list of times, templates and
 * positions. For each stage it first makes sure that the spawner's calls and the positioned spawns
 * are equal in number. Then it leaves the gimmicks out and compares the rest pair by pair, so the
 * order of the spawns counts as well.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "BattleWorld.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/TimelineAsset.hpp"
#include "state/KindCatalogue.hpp"

namespace {

struct Spawn {
    double time;
    std::string templateName;
    double x, y;
};

// The stage scripts' spawns as they were before the spawn track: one call of a spawner
// operation per spawn, placed where a transform track had moved the spawner.
std::vector<Spawn> spawnsBefore(const std::string& stage) {
    std::ifstream in(POKOTAMA_SOURCE_DIR "/tests/battle/StageSpawnsBefore.json");
    const auto file = nlohmann::json::parse(in);
    std::vector<Spawn> out;
    // A row holds time, template, x and y in that order. A stage without an entry makes at throw,
    // so it cannot pass as an empty list.
    for (const auto& row : file.at(stage))
        out.push_back({row[0].get<double>(), row[1].get<std::string>(), row[2].get<double>(), row[3].get<double>()});
    return out;
}

}  // namespace

TEST(StageSpawns, EveryStageSpawnsTheSameEnemiesAtTheSameTimesAndPlacesAsBefore) {
    battle_tests::BattleWorld w;
    const auto kinds = w.content.asset("record", "Kinds").as<game::KindCatalogue>();
    ASSERT_NE(kinds, nullptr);
    for (const char* stage : {"stage1", "stage2", "stage3"}) {
        SCOPED_TRACE(stage);
        const auto timeline = w.content.asset("timeline", stage).as<engine::TimelineAsset>();
        ASSERT_NE(timeline, nullptr);
        std::size_t placings = 0;
        for (const auto& c : timeline->calls) {
            if (c.call.type->name != "CreateEnemyManager") continue;
            ++placings;
            EXPECT_EQ(c.call.target, "CreateEnemyManager") << "every spawn goes to the battle's spawner";
        }
        EXPECT_EQ(placings, timeline->spawns.size()) << "no spawn is called without a position";

        // The gimmicks came later; the enemies are as they were.
        std::vector<const engine::TimelineAsset::TimedSpawn*> enemies;
        // Searching backwards from position 0 can match at the start alone, so this tests for a
        // prefix. The pointers refer into the timeline's own list, which stays alive through the
        // loop.
        for (const auto& spawn : timeline->spawns)
            if (spawn.what.rfind("Stage0", 0) != 0) enemies.push_back(&spawn);
        const std::vector<Spawn> before = spawnsBefore(stage);
        // Must hold before the loop, which uses one index for both lists.
        ASSERT_EQ(enemies.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            SCOPED_TRACE(i);
            const auto& now = *enemies[i];
            const auto operation = kinds->operation(now.what);
            ASSERT_TRUE(operation) << now.what;
            ASSERT_NE(operation->templateRef(), nullptr) << now.what;
            EXPECT_NEAR(now.time, before[i].time, 1e-6);
            // The recorded names carry the template: prefix, which the catalogue's reference
            // lacks, so it is put in front before comparing.
            EXPECT_EQ("template:" + operation->templateRef()->name, before[i].templateName);
            EXPECT_NEAR(now.at.x, before[i].x, 1e-5);
            EXPECT_NEAR(now.at.y, before[i].y, 1e-5);
            EXPECT_EQ(now.at.z, 0);
        }
    }
}
