#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Where one playback stands. Prep is a playback accepted but not yet audible (a backend that
// streams may need it); a playback that ended, was stopped or never started is Removed.
enum class CueStatus { Prep, Playing, Removed };

constexpr const char* cueStatusName(CueStatus s) {
    switch (s) {
        case CueStatus::Prep: return "Prep";
        case CueStatus::Playing: return "Playing";
        case CueStatus::Removed: return "Removed";
    }
    return "Removed";
}

// One playback. Ids are never reused, so an old handle stays Removed; the empty handle never
// played.
struct CueHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CueHandle&) const = default;
};

// A cue source: the sounds of one object (or of a manager) play on it.
struct CuePlayerId {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CuePlayerId&) const = default;
    auto operator<=>(const CuePlayerId&) const = default;
};

// Stereo placement of the cues a player starts: angle in degrees (0 ahead, positive to the
// right), distance 0 (centred) to 1 (fully at that angle).
struct CuePan {
    float angle = 0;
    float distance = 0;
    bool operator==(const CuePan&) const = default;
};

// Receives one string per sequence event of a playing cue; fields are joined by the separator
// given at registration: cue name, player name, event time in the cue (s), event name, value.
using SequenceEventCallback = std::function<void(const std::string& eventParams)>;

}  // namespace engine
