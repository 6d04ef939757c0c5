#pragma once
#include <cstddef>

#include "platform/engine/Replay.hpp"

namespace engine {

class World;

// Plays a replay into a world: puts it where the sortie began, builds the sortie's scene, then
// hands it the recorded frames one by one with their input events.
class ReplayPlayer {
public:
    ReplayPlayer(World& world, Replay replay);

    // Throws ReplayError when the world cannot take the recorded state.
    void start();
    // One recorded frame; false when there was none left.
    bool step();
    bool done() const { return next_ >= replay_.frameTimes.size(); }
    const Replay& replay() const { return replay_; }

private:
    World& world_;
    Replay replay_;
    std::size_t next_ = 0;
    std::size_t nextEvent_ = 0;
};

}  // namespace engine
