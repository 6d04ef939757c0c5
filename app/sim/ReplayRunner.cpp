/*
 * Plays a recorded sortie step by step in a fresh session, with a backend fed from the recording,
 * and dumps the session when the player has no step left.
 */
#include "sim/ReplayRunner.hpp"

#include "boot/GameSetup.hpp"
#include "platform/engine/ContentFingerprint.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/ReplayPlayer.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/services/backend/ReplayedBackend.hpp"
#include "sim/Session.hpp"

namespace sim {

ReplayRunner::ReplayRunner(std::filesystem::path contentDir) : contentDir_(std::move(contentDir)) {}

nlohmann::json ReplayRunner::run(const std::filesystem::path& replayFile) {
    engine::Replay replay = engine::Replay::read(replayFile, engine::ContentFingerprint::of(contentDir_));
    game::registerEverything();
    engine::StaticRegistry::instance().resetAll();
    engine::Log::clear();
    // Counted before the replay is moved into the player below: 3,600 recorded frame times give
    // the session an allowance of 3,600 frames. The backend is built before the move for the same
    // reason.
    const auto frames = static_cast<long>(replay.frameTimes.size());
    Session s(contentDir_, nlohmann::json::object(), nlohmann::json::object(), frames);
    services::ReplayedBackend backend(replay.backend, s.world);
    s.world.provide<services::Backend>(&backend);
    engine::ReplayPlayer player(s.world, std::move(replay));
    player.start();
    while (player.step()) {
    }
    return s.dump(nlohmann::json::array({"statics", "save"}));
}

}  // namespace sim
