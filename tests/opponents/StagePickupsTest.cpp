/*
 * Checks the three stage scripts against the kinds catalogue and the play area. Spawn names that
 * begin with "Stage0" are resolved to templates, which are either only instantiated to read their
 * settings or spawned at their scripted place and run for a few frames. The last test feeds in a
 * script of its own to see a bad name rejected on loading.
 */
#include <gtest/gtest.h>

#include <set>

#include "OpponentWorld.hpp"
#include "battle/MovableJoystick.hpp"
#include "opponents/ItemMoveConfig.hpp"
#include "opponents/ObjMeteorSetting.hpp"
#include "opponents/Stage3Bubble.hpp"
#include "platform/engine/ContentError.hpp"
#include "platform/engine/TimelineAsset.hpp"
#include "state/KindCatalogue.hpp"

using opponent_tests::OpponentWorld;

namespace {

TEST(StagePickups, EveryStageReleasesEachPickupWhereTheCharacterCanReachIt) {
    OpponentWorld w;
    const auto kinds = w.content.asset("record", "Kinds").as<game::KindCatalogue>();
    ASSERT_NE(kinds, nullptr);
    const char* const pickups[] = {"ShootingStar", "Shield", "Recovery", "Duvivozar"};
    for (int stage = 1; stage <= 3; ++stage) {
        SCOPED_TRACE(stage);
        const auto script = w.content.asset("timeline", "stage" + std::to_string(stage)).as<engine::TimelineAsset>();
        ASSERT_NE(script, nullptr);
        // Declared inside the loop, so a pickup released in one stage does not count for another.
        // Repeats within a stage collapse into one entry.
        std::set<std::string> released;
        for (const auto& spawn : script->spawns) {
            // A match at position 0 means that the name starts with the prefix; other spawns are
            // skipped.
            if (spawn.what.rfind("Stage0", 0) != 0) continue;
            // The first seven characters hold the stage, as "Stage01" in "Stage01Gimmick007".
            EXPECT_EQ(spawn.what.substr(0, 7), "Stage0" + std::to_string(stage)) << "a gimmick of another stage";
            const auto operation = kinds->operation(spawn.what);
            ASSERT_TRUE(operation && operation->templateRef()) << spawn.what << " has no template";
            // No frames are run here, as only the components' settings are read.
            engine::GameObject& gimmick = w.world.instantiate(operation->templateRef()->name, {});
            const auto* setting = gimmick.get<game::ObjMeteorSetting>();
            if (!setting && gimmick.get<game::Stage3Bubble>()) continue;  // scenery, carrying nothing
            ASSERT_NE(setting, nullptr) << spawn.what;
            if (setting->_ItemName == game::ItemName::None) continue;
            // The enum value indexes the table of names, so the strings in pickups must be spelled
            // like the enumerators.
            released.insert(engine::EnumNames<game::ItemName>::names[static_cast<std::size_t>(setting->_ItemName)]);
            // A carrier flies straight to the left, so its item appears at the height it came in.
            EXPECT_EQ(gimmick.get<game::ItemMoveConfig>()->_MoveDirection, game::MoveDirection::Left) << spawn.what;
            // The character can end up to one step past either limit, so these bounds are slightly
            // tighter than its real reach.
            EXPECT_GE(spawn.at.y, game::MovableJoystick::kBottomLimit) << spawn.what;
            EXPECT_LE(spawn.at.y, game::MovableJoystick::kTopLimit) << spawn.what;
        }
        for (const char* pickup : pickups) EXPECT_TRUE(released.count(pickup)) << pickup << " never appears";
    }
}

TEST(StagePickups, EveryScriptedGimmickComesInClearOfTheBoundaries) {
    OpponentWorld w;
    w.content.addScene("Edges", R"({"objects": [{"template": "stage/Boundaries"}]})");
    w.world.loadSceneNow("Edges");
    const auto kinds = w.content.asset("record", "Kinds").as<game::KindCatalogue>();
    for (int stage = 1; stage <= 3; ++stage) {
        const auto script = w.content.asset("timeline", "stage" + std::to_string(stage)).as<engine::TimelineAsset>();
        for (const auto& spawn : script->spawns) {
            if (spawn.what.rfind("Stage0", 0) != 0) continue;
            SCOPED_TRACE(spawn.what + " at " + std::to_string(spawn.time));
            engine::GameObject& gimmick = w.spawn(kinds->operation(spawn.what)->templateRef()->name, spawn.at);
            // Gives the boundaries time to react to a gimmick that overlaps them, which would
            // switch it off.
            w.frames(3);
            EXPECT_TRUE(gimmick.activeSelf()) << "sent back by a boundary as it came in";
            // Cleared before the next spawn, so that gimmicks scripted for different times do not
            // meet.
            w.world.pool().despawn(gimmick);
        }
    }
}

TEST(StagePickups, AScriptCallingAGimmickBeyondItsStagesListIsAContentError) {
    OpponentWorld w;
    w.content.addAsset("timeline", "test/TooFar", R"({"length": 5, "tracks": [{"type": "spawns",
        "target": "@CreateEnemyManager:CreateEnemyManager",
        "spawns": [{"time": 1, "spawn": "Stage01Gimmick007", "at": [5.6, 0]}]}]})");
    // Caught by hand instead of with EXPECT_THROW, because the message is examined too. The error
    // must come from asset(); addAsset() above has to accept the text.
    try {
        w.content.asset("timeline", "test/TooFar");
        ADD_FAILURE() << "loaded";
    } catch (const engine::ContentError& e) {
        // The message has to name the offending spawn, so that whoever writes the script can find
        // it.
        EXPECT_NE(std::string(e.what()).find("Stage01Gimmick007"), std::string::npos) << e.what();
    }
}

}  // namespace
