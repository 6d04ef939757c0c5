#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace assetgen {

// How one voice sounds: waveform, loudness envelope and pitch and tone movement over a note.
struct ToneRecipe {
    enum class Wave { Square, Triangle, Saw, Sine, Noise };

    Wave wave = Wave::Square;
    float duty = 0.5f;       // square: share of the cycle spent high
    float volume = 0.5f;
    float attack = 0.004f;   // seconds
    float decay = 0.08f;
    float sustain = 0.7f;    // level held after the decay
    float release = 0.05f;
    float sweep = 0;         // semitones glided over sweepTime
    float sweepTime = 0;     // seconds; 0 means over the held part of the note
    std::vector<float> arpeggio;  // semitone offsets cycled every arpRate seconds
    float arpRate = 0.05f;
    float vibratoDepth = 0;  // semitones
    float vibratoRate = 5.5f;
    float vibratoDelay = 0.12f;
    float lowpassFrom = 0;   // Hz, 0 = open
    float lowpassTo = 0;
    float highpass = 0;      // Hz, 0 = none

    // Reads the fields a JSON object gives over the values already here; unknown keys are errors
    // unless listed in extraKeys (keys that the caller reads itself).
    void readOver(const nlohmann::json& json, const std::string& where, const std::vector<std::string>& extraKeys);
};

}  // namespace assetgen
