#pragma once
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/assetgen/SampleBuffer.hpp"
#include "tools/assetgen/ToneRecipe.hpp"

namespace assetgen {

// A small chiptune sequencer. A song has a tempo, instruments, sections (a chord line and one
// pattern per instrument) and an order of sections. Patterns are written a step (a sixteenth by
// default) per token: notes "C5", chord degrees "R 3 5 8", chord "c", arpeggio "a", drum
// letters, "." rest and "-" hold, each with an optional ":steps" length. A looping song lasts an
// exact number of bars and is rendered round a circle, so its end flows into its start.
class MusicSynth {
public:
    struct Presets {
        const nlohmann::json* instruments;  // name -> voice fields
        const nlohmann::json* kits;         // name -> {letter -> voice fields + freq/note + length}
    };

    static SampleBuffer render(const nlohmann::json& recipe, const Presets& presets, const std::string& where);

private:
    struct Hit {
        ToneRecipe tone;
        double frequency;
        double seconds;
    };
    struct Instrument {
        ToneRecipe tone;
        int octave = 4;
        double gate = 0.92;
        std::map<std::string, Hit> kit;  // non-empty for drum instruments
        int echoSteps = 0;
        double echoGain = 0;
        int echoCount = 0;
    };
    struct Event {
        const ToneRecipe* tone;
        double frequency;
        long startStep;
        long gateSamples;
        float gain;
    };
    struct Token {
        std::string symbol;
        long steps;
    };
    struct Song;

    static Instrument readInstrument(const nlohmann::json& json, const Presets& presets, const std::string& where);
    static std::vector<Token> tokens(const std::string& pattern, const std::string& where);
    // Adds the events of one section starting at step offset; returns its length in steps.
    static long readSection(const nlohmann::json& section, long offset, Song& song, const std::string& where,
                            std::vector<Event>& events);
};

}  // namespace assetgen
