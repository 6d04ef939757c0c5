#pragma once
#include "battle/BattleRegistration.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/services/LoggingVibration.hpp"
#include "platform/services/MemoryAnalytics.hpp"
#include "support/TestWorld.hpp"

namespace testing_support {

// A headless run over the game's own content folder (or a changed copy of it) with every component
// its scenes and templates name known (the battle's and those of the layers beneath, so a test
// program of those layers links no more), a store without a disk, analytics in memory and a
// vibration that only logs: what a scene of the game finds when it starts.
struct GameWorld : TestWorld {
    engine::MemoryKeyValueStore store;
    services::MemoryAnalytics analytics{[this] { return world.time().frameCount(); }};
    services::LoggingVibration vibration;

    explicit GameWorld(std::filesystem::path contentDir = kGameContent) : TestWorld(std::move(contentDir)) {
        game::registerBattle();
        engine::StaticRegistry::instance().resetAll();
        world.provide<engine::KeyValueStore>(&store);
        world.provide<services::Analytics>(&analytics);
        world.provide<services::Vibration>(&vibration);
    }
};

}  // namespace testing_support
