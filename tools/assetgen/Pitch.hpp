#pragma once
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace assetgen {

// Note and chord names of the music recipes: "C5", "F#3", "Bb4"; chords "Am", "G7", "Fmaj7".
class Pitch {
public:
    struct Chord {
        int root;                // pitch class 0..11, C = 0
        std::vector<int> tones;  // semitones above the root, root first
    };

    // MIDI note number (C4 = 60), or nothing for a malformed name.
    static std::optional<int> parseNote(const std::string& name);
    static std::optional<Chord> parseChord(const std::string& name);
    static double frequency(double midiNote) { return 440.0 * std::exp2((midiNote - 69.0) / 12.0); }

private:
    // Reads a pitch class letter and accidental at the start of text; returns the characters used.
    static size_t pitchClass(const std::string& text, int& out);
};

}  // namespace assetgen
