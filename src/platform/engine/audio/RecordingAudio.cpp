/*
 * Leaves the timing to CueEngine and logs each cue that play starts, stamped with the frame count
 * kept by update.
 */
#include "platform/engine/audio/RecordingAudio.hpp"

namespace engine {

CueHandle RecordingAudio::play(CuePlayerId player, std::string_view cue) {
    const CueHandle h = CueEngine::play(player, cue);
    if (h) plays_.push_back({frame_, playerName(player), std::string(cue), pan(player)});
    return h;
}

void RecordingAudio::update(float unscaledDt) {
    // Counted first, so a cue started during the engine's update carries the new number.
    ++frame_;
    CueEngine::update(unscaledDt);
}

std::vector<std::string> RecordingAudio::cueNames() const {
    std::vector<std::string> names;
    names.reserve(plays_.size());
    for (const auto& p : plays_) names.push_back(p.cue);
    return names;
}

}  // namespace engine
