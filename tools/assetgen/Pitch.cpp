/*
 * Parses note names into MIDI numbers and chord names into a root with semitone offsets. Both
 * parsers begin with pitchClass(), which reads the letter and accidental and returns how many
 * characters it used. What remains must be exactly an octave digit or a known chord quality;
 * otherwise the caller gets nullopt, not an exception.
 */
#include "tools/assetgen/Pitch.hpp"

#include <cctype>
#include <map>

namespace assetgen {

size_t Pitch::pitchClass(const std::string& text, int& out) {
    static const int kLetters[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (text.empty()) return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    if (letter < 'A' || letter > 'G') return 0;
    out = kLetters[letter - 'A'];
    size_t used = 1;
    if (text.size() > 1 && (text[1] == '#' || text[1] == 'b')) {
        out += text[1] == '#' ? 1 : -1;
        used = 2;
    }
    // Adding 12 first keeps the remainder from going negative: Cb is -1 and becomes 11, while B#
    // is 12 and becomes 0.
    out = (out + 12) % 12;
    return used;
}

std::optional<int> Pitch::parseNote(const std::string& name) {
    int pc = 0;
    const size_t used = pitchClass(name, pc);
    if (used == 0 || used >= name.size()) return std::nullopt;
    // Octave numbers count from C; B#/Cb stay in the octave written, as players read them.
    const std::string octave = name.substr(used);
    // Exactly one digit is accepted, so octaves run from 0 to 9 and "C10" or "C-1" is refused.
    if (octave.size() != 1 || !std::isdigit(static_cast<unsigned char>(octave[0]))) return std::nullopt;
    int semitone = pc;
    // pitchClass() has already wrapped these two, which would land them an octave off. B#4 gives
    // 12 * 5 + 12 = 72 and Cb4 gives 12 * 5 - 1 = 59.
    if (name.size() > 1 && name[0] == 'B' && name[1] == '#') semitone = 12;
    if (name.size() > 1 && name[0] == 'C' && name[1] == 'b') semitone = -1;
    return 12 * (octave[0] - '0' + 1) + semitone;
}

std::optional<Pitch::Chord> Pitch::parseChord(const std::string& name) {
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},        {"m", {0, 3, 7}},        {"7", {0, 4, 7, 10}},  {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"dim", {0, 3, 6}},     {"aug", {0, 4, 8}},    {"sus4", {0, 5, 7}},
        {"sus2", {0, 2, 7}},     {"6", {0, 4, 7, 9}},    {"m6", {0, 3, 7, 9}},  {"add9", {0, 4, 7, 14}},
    };
    Chord chord{0, {}};
    const size_t used = pitchClass(name, chord.root);
    if (used == 0) return std::nullopt;
    // The whole remainder must match, case included: "Am7" leaves "m7" and gives root 9 with 0, 3,
    // 7, 10, while "C/E" is refused.
    const auto quality = kQualities.find(name.substr(used));
    if (quality == kQualities.end()) return std::nullopt;
    chord.tones = quality->second;
    return chord;
}

}  // namespace assetgen
