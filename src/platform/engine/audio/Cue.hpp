#pragma once
#include <string>
#include <vector>

namespace engine {

// What an action cue does to the live playbacks of its targets.
enum class CueAction {
    None,     // a sound cue
    Pause,    // fade to silence, then hold
    Resume,   // release a held playback and fade it back in
    FadeOut,  // fade to silence, then stop
};

// A mark in a cue's timeline that is reported to the sequence event callback.
struct CueEvent {
    float at = 0;  // seconds from the start of the cue (of each pass, for loops)
    std::string name;
    float value = 0;
};

// One entry of the cue sheet: a sound, or an action on other cues.
struct Cue {
    std::string name;
    std::string category;  // "BGM" or "SE"
    std::string sound;     // the sound file's name; empty for an action cue
    float length = 0;      // seconds; an action cue lasts its fade
    bool loop = false;
    std::vector<CueEvent> events;  // in time order
    CueAction action = CueAction::None;
    std::vector<std::string> targets;  // sound cues an action cue acts on
    float fade = 0;                    // seconds for a fade across the full range

    bool isAction() const { return action != CueAction::None; }
};

}  // namespace engine
