#pragma once
#include "platform/engine/audio/AudioTypes.hpp"
#include "platform/engine/audio/Cue.hpp"

namespace engine {

// Where a CueEngine sends the sound cues it runs (a mixer device). The engine decides timing,
// fades and ends from the cue sheet; the output only makes each voice audible. One voice per
// playback of a sound cue, named by its handle; gains are 0–1 and already include the category
// volume and any fade.
class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // cue.sound names the file, cue.loop says whether it repeats until stopped.
    virtual void start(CueHandle voice, const Cue& cue, float gain, CuePan pan) = 0;
    virtual void setGain(CueHandle voice, float gain) = 0;
    virtual void setPaused(CueHandle voice, bool paused) = 0;
    // Stopped, or ended at the cue's length.
    virtual void stop(CueHandle voice) = 0;
};

}  // namespace engine
