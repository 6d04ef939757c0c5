#pragma once
#include <array>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class TimelinePlayer;
}

namespace game {

// Runs one of four wave sub-scripts at a time for the stage script.
class TimeLineManager : public engine::Component {
public:
    std::array<engine::ComponentHandle<engine::TimelinePlayer>, 4> _Wave;

    void StartTimeLineWave01() { startWave(0); }
    void StartTimeLineWave02() { startWave(1); }
    void StartTimeLineWave03() { startWave(2); }
    void StartTimeLineWave04() { startWave(3); }

private:
    // Plays wave i and stops the other three.
    void startWave(std::size_t i);
};

}  // namespace game
