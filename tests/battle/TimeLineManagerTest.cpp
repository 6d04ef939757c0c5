/*
 * Drives the TimeLineManager component through its registered operations, looked up by name, and
 * watches the four TimelinePlayer objects it refers to. One world serves the four rounds, so each
 * round after the first also shows that the wave started before it was stopped. The registrations
 * come before the scene is built, because its JSON names component types.
 */
#include <gtest/gtest.h>

#include "battle/SortieDriverRegistration.hpp"
#include "battle/TimeLineManager.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "platform/engine/TimelinePlayer.hpp"
#include "state/StateRegistration.hpp"
#include "support/TestWorld.hpp"

namespace {

TEST(TimeLineManagerTest, EachWaveOperationPlaysItsWaveAndStopsTheOthers) {
    testing_support::TestWorld t;
    game::registerState();
    game::registerSortieDriver();
    // At 30 seconds the clip cannot end within the one second that a round lasts, so a player
    // found not playing was stopped and did not run out.
    t.content.addAsset("timeline", "wave", R"({"length": 30, "tracks": []})");
    t.scene("S", R"({"objects": [{"name": "TimeLineManager",
        "components": [{"type": "TimeLineManager", "_Wave": ["@TimeLineManager/W1", "@TimeLineManager/W2",
                                                              "@TimeLineManager/W3", "@TimeLineManager/W4"]}],
        "children": [
          {"name": "W1", "components": [{"type": "TimelinePlayer", "timeline": "timeline:wave"}]},
          {"name": "W2", "components": [{"type": "TimelinePlayer", "timeline": "timeline:wave"}]},
          {"name": "W3", "components": [{"type": "TimelinePlayer", "timeline": "timeline:wave"}]},
          {"name": "W4", "components": [{"type": "TimelinePlayer", "timeline": "timeline:wave"}]}]}]})");
    auto& manager = *t.object("TimeLineManager").get<game::TimeLineManager>();
    auto wave = [&t](int i) -> engine::TimelinePlayer& {
        return *t.object("TimeLineManager/W" + std::to_string(i)).get<engine::TimelinePlayer>();
    };
    const engine::ComponentType* type = engine::ComponentRegistry::instance().find("TimeLineManager");
    ASSERT_NE(type, nullptr);
    for (int i = 1; i <= 4; ++i) {
        const engine::Operation* start = type->operation("StartTimeLineWave0" + std::to_string(i));
        ASSERT_NE(start, nullptr) << i;
        start->run(manager);
        t.seconds(1);
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(wave(k).playing(), k == i) << "wave " << i << ", player " << k;
            // A stopped player must also be back at 0: in round 2, W1 has a second behind it from
            // round 1, and merely halting it would leave its time above 0.
            EXPECT_EQ(wave(k).time() > 0, k == i) << "wave " << i << ", player " << k;
        }
    }
}

}  // namespace
