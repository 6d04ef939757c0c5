#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/audio/CueEngine.hpp"

namespace engine {

// One cue that started: in which frame (the number of updates before it), on which player.
struct CuePlay {
    std::int64_t frame = 0;
    std::string player;
    std::string cue;
    CuePan pan;
    bool operator==(const CuePlay&) const = default;
};

// The audio of headless runs and tests: the cue sheet's timing without a sound device, and a
// log of every cue that started.
class RecordingAudio : public CueEngine {
public:
    explicit RecordingAudio(CueSheet sheet) : CueEngine(std::move(sheet)) {}

    CueHandle play(CuePlayerId player, std::string_view cue) override;
    void update(float unscaledDt) override;

    const std::vector<CuePlay>& plays() const { return plays_; }
    // The names of the cues that started, in order.
    std::vector<std::string> cueNames() const;
    void clearPlays() { plays_.clear(); }
    std::int64_t frame() const { return frame_; }

private:
    std::vector<CuePlay> plays_;
    std::int64_t frame_ = 0;
};

}  // namespace engine
