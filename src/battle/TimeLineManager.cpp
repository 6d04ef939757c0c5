/*
 * Switches between waves by walking the list once, playing the chosen one and stopping the others.
 */
#include "battle/TimeLineManager.hpp"

#include "platform/engine/TimelinePlayer.hpp"

namespace game {

void TimeLineManager::startWave(std::size_t i) {
    for (std::size_t k = 0; k < _Wave.size(); ++k) {
        engine::TimelinePlayer* wave = _Wave[k].get();
        // An unassigned wave is skipped; choosing it still stops the others, so nothing plays.
        if (!wave) continue;
        if (k == i) wave->play();
        else wave->stop();
    }
}

}  // namespace game
