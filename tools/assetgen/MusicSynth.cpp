/*
 * Renders a song from text patterns in two stages: first to note events timed in steps, then to
 * samples. render() reads the tempo and instruments, then calls readSection() for each entry of
 * the order, passing the steps so far as the offset. readSection() splits patterns with tokens(),
 * resolves notes, chord steps and drum hits, and appends events. Events point at tones inside the
 * song's instruments, so that map must stay unchanged until the last event is played. Length and
 * workload are checked between the stages, before any buffer is allocated.
 */
#include "tools/assetgen/MusicSynth.hpp"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "tools/assetgen/Pitch.hpp"
#include "tools/assetgen/RecipeError.hpp"
#include "tools/assetgen/RecipeValues.hpp"
#include "tools/assetgen/ToneRenderer.hpp"

namespace assetgen {

namespace {

using Json = nlohmann::json;

// Applies to the finished song, including the ringing tail of one that does not loop.
constexpr double kMaxSeconds = 240;
constexpr double kMaxVoiceSamples = 4.0e8;  // all notes together; the busiest song here needs a thirtieth
// A drum instrument at this volume (the default) plays its kit at the kit's own levels.
constexpr float kKitLevel = 0.5f;

// A bass or chord root near the C of the octave, so that lines move by small steps.
int rootNote(int pitchClass, int octave) { return 12 * (octave + 1) + (pitchClass > 6 ? pitchClass - 12 : pitchClass); }

}  // namespace

// Timing and voices shared by all sections. With 22050 samples per beat and 4 steps per beat, step
// 1 falls at 5512 (5512.5 cut down) and step 4 at exactly 22050, so the rounding does not add up
// over beats.
struct MusicSynth::Song {
    long stepsPerBar;
    long stepsPerBeat;
    long samplesPerBeat;
    std::map<std::string, Instrument> instruments;

    // Whole samples per beat keep every beat, and so the loop, an exact number of samples long;
    // steps inside a beat land on the nearest earlier sample.
    long sampleAt(long step) const { return step * samplesPerBeat / stepsPerBeat; }
};

MusicSynth::Instrument MusicSynth::readInstrument(const Json& json, const Presets& presets, const std::string& where) {
    Instrument ins;
    // Keys handled in this function, not by the tone.
    const std::vector<std::string> own = {"preset", "octave", "gate", "kit", "echo"};
    if (!json.is_object()) throw RecipeError(where + ": expected an object");
    if (json.contains("preset")) {
        const std::string name = json["preset"].is_string() ? json["preset"].get<std::string>() : "";
        if (!presets.instruments->contains(name)) throw RecipeError(where + ": unknown instrument preset \"" + name + "\"");
        // The preset goes in first and the instrument's own keys are read over it; the other way
        // round the preset would win.
        ins.tone.readOver((*presets.instruments)[name], where + ": preset \"" + name + "\"", {});
    }
    ins.tone.readOver(json, where, own);
    if (json.contains("octave")) ins.octave = static_cast<int>(RecipeValues::numberIn(json["octave"], where + ": octave", 0, 8));
    // The share of a note's written length for which it is held, so 0.5 releases it halfway.
    if (json.contains("gate")) ins.gate = RecipeValues::numberIn(json["gate"], where + ": gate", 0.05, 1);
    if (json.contains("echo")) {
        // The delay counts in steps, so echoes follow the tempo. A count of 0 turns them off.
        const Json& e = json["echo"];
        if (!e.is_array() || e.size() != 3) throw RecipeError(where + ": echo is [delay steps, gain, count]");
        ins.echoSteps = static_cast<int>(RecipeValues::numberIn(e[0], where + ": echo delay", 1, 64));
        ins.echoGain = RecipeValues::numberIn(e[1], where + ": echo gain", 0, 1);
        ins.echoCount = static_cast<int>(RecipeValues::numberIn(e[2], where + ": echo count", 0, 8));
    }
    if (json.contains("kit")) {
        const std::string name = json["kit"].is_string() ? json["kit"].get<std::string>() : "";
        if (!presets.kits->contains(name)) throw RecipeError(where + ": unknown drum kit \"" + name + "\"");
        for (auto& [letter, hitJson] : (*presets.kits)[name].items()) {
            const std::string at = where + ": kit \"" + name + "\" hit \"" + letter + "\"";
            // A hit has its own pitch and its own length in seconds, so neither tempo, octave nor
            // transpose alters it. These are the values for a hit that names neither.
            Hit hit{ToneRecipe{}, 440, 0.1};
            hit.tone.readOver(hitJson, at, {"freq", "note", "length"});
            if (hitJson.contains("freq")) hit.frequency = RecipeValues::numberIn(hitJson["freq"], at + ": freq", 10, 60000);
            if (hitJson.contains("note")) {
                const auto n = hitJson["note"].is_string() ? Pitch::parseNote(hitJson["note"].get<std::string>()) : std::nullopt;
                if (!n) throw RecipeError(at + ": bad note");
                hit.frequency = Pitch::frequency(*n);
            }
            if (hitJson.contains("length")) hit.seconds = RecipeValues::numberIn(hitJson["length"], at + ": length", 0.001, 4);
            // Has to come after the hit and the instrument have been read. An instrument volume of
            // 0.25 halves each hit, while 0.5 leaves the kit's own balance as it is.
            hit.tone.volume *= ins.tone.volume / kKitLevel;
            ins.kit.emplace(letter, hit);
        }
    }
    return ins;
}

// Splits a pattern at white space into symbols with a length in steps: "C5:4 . E5" gives C5 for 4
// steps, a rest for 1 and E5 for 1. What a symbol means is left to readSection().
std::vector<MusicSynth::Token> MusicSynth::tokens(const std::string& pattern, const std::string& where) {
    std::vector<Token> out;
    std::istringstream in(pattern);
    std::string word;
    while (in >> word) {
        // Bar lines only help the eye; nothing checks that they fall on real bars.
        if (word == "|") continue;
        Token t{word, 1};
        const size_t colon = word.find(':');
        if (colon != std::string::npos) {
            t.symbol = word.substr(0, colon);
            const std::string count = word.substr(colon + 1);
            // The digits are tested before std::stoi, which would throw its own exception on other
            // text. Three digits at most rule out overflow and limit one token to 999 steps.
            // "C5:0" and "C5:4:2" are both refused.
            if (count.empty() || count.size() > 3 || count.find_first_not_of("0123456789") != std::string::npos || std::stoi(count) < 1)
                throw RecipeError(where + ": bad length in \"" + word + "\"");
            t.steps = std::stoi(count);
        }
        if (t.symbol.empty()) throw RecipeError(where + ": empty token \"" + word + "\"");
        out.push_back(t);
    }
    return out;
}

// Appends one playing of a section to events, starting at step offset, and returns its length in
// steps. A section named twice in the order is read twice, each time with its own offset.
long MusicSynth::readSection(const Json& section, long offset, Song& song, const std::string& where, std::vector<Event>& events) {
    RecipeValues::checkKeys(section, {"chords", "bars", "tracks", "transpose"}, where);
    // In semitones; it moves chord roots and written notes but not drum hits.
    const int transpose = section.contains("transpose") ? static_cast<int>(RecipeValues::numberIn(section["transpose"], where + ": transpose", -24, 24)) : 0;

    // The chord line: bars split by "|", each bar shared evenly among its chords.
    std::vector<Pitch::Chord> chordAt;
    if (section.contains("chords")) {
        if (!section["chords"].is_string()) throw RecipeError(where + ": chords must be a string such as \"C | Am | F G | C\"");
        std::string bar;
        std::istringstream bars(section["chords"].get<std::string>());
        while (std::getline(bars, bar, '|')) {
            std::istringstream names(bar);
            std::vector<std::string> list;
            for (std::string name; names >> name;) list.push_back(name);
            // Empty bars are skipped, so a leading or trailing "|" does no harm and adds no time.
            if (list.empty()) continue;
            // Each chord must get a whole number of steps: 16 steps can hold 1, 2 or 4 chords, but
            // not 3.
            if (song.stepsPerBar % static_cast<long>(list.size()) != 0)
                throw RecipeError(where + ": a bar of " + std::to_string(list.size()) + " chords does not divide its " +
                                  std::to_string(song.stepsPerBar) + " steps");
            for (const std::string& name : list) {
                auto chord = Pitch::parseChord(name);
                if (!chord) throw RecipeError(where + ": unknown chord \"" + name + "\"");
                // Adding 24 keeps the sum from going negative, where % would give a negative root:
                // 0 with transpose -1 becomes 23, then 11. Because the root wraps within the
                // octave, transposing by 12 leaves chord patterns where they were.
                chord->root = (chord->root + transpose + 24) % 12;
                // chordAt holds one chord per step, so a step number indexes it directly. Two
                // chords in a bar of 16 steps fill 8 entries each.
                chordAt.insert(chordAt.end(), static_cast<size_t>(song.stepsPerBar / static_cast<long>(list.size())), *chord);
            }
        }
    }
    long steps = static_cast<long>(chordAt.size());
    if (section.contains("bars")) {
        const long bars = static_cast<long>(RecipeValues::numberIn(section["bars"], where + ": bars", 1, 256));
        // Chords already fix the length, so a bar count beside them has to agree. Without chords
        // the bar count alone sets it.
        if (!chordAt.empty() && bars * song.stepsPerBar != steps)
            throw RecipeError(where + ": bars says " + std::to_string(bars) + " but the chords fill " + std::to_string(steps / song.stepsPerBar));
        steps = bars * song.stepsPerBar;
    }
    if (steps == 0) throw RecipeError(where + ": a section needs chords or bars");

    const Json tracks = section.value("tracks", Json::object());
    if (!tracks.is_object()) throw RecipeError(where + ": tracks must map instrument names to patterns");
    for (auto& [name, value] : tracks.items()) {
        const std::string at = where + ": track \"" + name + "\"";
        const auto found = song.instruments.find(name);
        if (found == song.instruments.end()) throw RecipeError(at + ": no instrument of that name");
        const Instrument& ins = found->second;

        std::string pattern;
        bool chordRelative = false;
        // The octave places chord patterns only; written notes carry their own.
        int octave = ins.octave;
        if (value.is_string()) {
            pattern = value.get<std::string>();
        } else {
            RecipeValues::checkKeys(value, {"chord", "octave"}, at);
            if (!value.contains("chord") || !value["chord"].is_string()) throw RecipeError(at + ": expected a pattern or {\"chord\": pattern}");
            if (chordAt.empty()) throw RecipeError(at + ": a chord pattern needs the section's chords");
            pattern = value["chord"].get<std::string>();
            chordRelative = true;
            if (value.contains("octave")) octave = static_cast<int>(RecipeValues::numberIn(value["octave"], at + ": octave", 0, 8));
        }
        const std::vector<Token> list = tokens(pattern, at);
        long length = 0;
        for (const Token& t : list) length += t.steps;
        // Also keeps the remainder below from dividing by zero.
        if (length == 0) throw RecipeError(at + ": empty pattern");
        // The pattern is repeated to fill the section, so it must fit a whole number of times: 16
        // steps go four times into 64, while 24 are refused.
        if (length > steps || steps % length != 0)
            throw RecipeError(at + ": the pattern lasts " + std::to_string(length) + " steps, which does not fill the section's " +
                              std::to_string(steps) + " evenly");

        // Notes wait here, with starts counted from the section's beginning, because a later "-"
        // may still lengthen them. They become events once the track has been read to its end.
        struct Sounding {
            std::vector<double> frequencies;
            const ToneRecipe* tone;
            long start;
            long steps;
        };
        std::vector<Sounding> notes;
        // Both arpeggio variables live outside the repeat loop, so a figure carries on when the
        // pattern starts over under the same chord.
        int arpIndex = 0;
        const Pitch::Chord* arpChord = nullptr;
        for (long start = 0; start < steps; start += length) {
            long step = start;
            for (const Token& t : list) {
                const std::string& s = t.symbol;
                if (s == "-") {
                    // A tie only stretches a note that ends exactly here, so after a rest it is
                    // silent. It does reach back over the seam between two repeats of the pattern,
                    // but not into the previous section. Drum hits are not kept in notes, so on a
                    // kit track it acts as a rest.
                    if (!notes.empty() && notes.back().start + notes.back().steps == step) notes.back().steps += t.steps;
                } else if (s != ".") {
                    Sounding note{{}, &ins.tone, step, t.steps};
                    // A kit track may strike several hits at once, joined by "+". They go straight
                    // to events and last their own time, whatever length the token has.
                    if (!ins.kit.empty()) {
                        std::istringstream hits(s);
                        for (std::string letter; std::getline(hits, letter, '+');) {
                            const auto hit = ins.kit.find(letter);
                            if (hit == ins.kit.end()) throw RecipeError(at + ": the kit has no \"" + letter + "\"");
                            events.push_back({&hit->second.tone, hit->second.frequency, offset + step,
                                              std::lround(hit->second.seconds * SampleBuffer::kSampleRate), 1.0f});
                        }
                    } else if (chordRelative) {
                        // The chord is taken where the note starts, so a note held over a chord
                        // change keeps its pitch.
                        const Pitch::Chord& chord = chordAt[static_cast<size_t>(step)];
                        // Pitch classes above 6 go below the octave's C: in octave 4, C (0) is
                        // note 60 and G (7) is 55, not 67.
                        const int root = rootNote(chord.root, octave);
                        // Compares contents, not addresses, since each step has its own copy of
                        // the chord. A real change starts the arpeggio from its first tone again.
                        if (!arpChord || arpChord->root != chord.root || arpChord->tones != chord.tones) arpIndex = 0;
                        arpChord = &chord;
                        const auto& tones = chord.tones;
                        // Steps 3 and 5 index the second and third tones, so a parsed chord needs
                        // at least three. With root 60 and tones 0, 4, 7, "3" is note 64; "7" has
                        // no fourth tone to take and falls back to the octave, 72.
                        if (s == "R" || s == "1") note.frequencies = {Pitch::frequency(root)};
                        else if (s == "3") note.frequencies = {Pitch::frequency(root + tones[1])};
                        else if (s == "5") note.frequencies = {Pitch::frequency(root + tones[2])};
                        else if (s == "7") note.frequencies = {Pitch::frequency(root + (tones.size() > 3 ? tones[3] : 12))};
                        else if (s == "8") note.frequencies = {Pitch::frequency(root + 12)};
                        else if (s == "c") for (int t : tones) note.frequencies.push_back(Pitch::frequency(root + t));
                        else if (s == "a") {
                            // Up through the chord tones and the octave, again and again.
                            const size_t k = static_cast<size_t>(arpIndex++) % (tones.size() + 1);
                            // With tones 0, 4, 7 the offsets run 0, 4, 7, 12 and then start at 0
                            // again.
                            note.frequencies = {Pitch::frequency(root + (k < tones.size() ? tones[k] : 12))};
                        } else throw RecipeError(at + ": \"" + s + "\" is not a chord step (R 3 5 7 8 c a . -)");
                    } else {
                        const auto midi = Pitch::parseNote(s);
                        if (!midi) throw RecipeError(at + ": \"" + s + "\" is not a note such as C5, F#4 or Bb3");
                        note.frequencies = {Pitch::frequency(*midi + transpose)};
                    }
                    // Drum tokens leave the frequencies empty and stop here, as their events are
                    // already in the list.
                    if (!note.frequencies.empty()) notes.push_back(note);
                }
                step += t.steps;
            }
        }
        for (const Sounding& n : notes) {
            // Taken as the difference of two positions, so it agrees with where the next note
            // starts. At 22050 samples per beat and 4 steps, the first step lasts 5512 samples and
            // the second 5513.
            const long held = song.sampleAt(offset + n.start + n.steps) - song.sampleAt(offset + n.start);
            // A very short note still gets one sample.
            const long gate = std::max(1L, std::lround(static_cast<double>(held) * ins.gate));
            // The notes of a chord divide one note's gain, so a triad plays each at a third and is
            // not three times as loud.
            const float share = 1.0f / static_cast<float>(n.frequencies.size());
            for (double f : n.frequencies) {
                events.push_back({n.tone, f, offset + n.start, gate, share});
                // Echo e comes e delays later at the gain to the power e: with gain 0.5 and count
                // 2, at 0.5 and 0.25. An echo may start after the section, or even the song, has
                // ended.
                for (int e = 1; e <= ins.echoCount; ++e)
                    events.push_back({n.tone, f, offset + n.start + e * ins.echoSteps, gate,
                                      share * static_cast<float>(std::pow(ins.echoGain, e))});
            }
        }
    }
    return steps;
}

SampleBuffer MusicSynth::render(const Json& recipe, const Presets& presets, const std::string& where) {
    RecipeValues::checkKeys(recipe, {"tempo", "stepsPerBeat", "beatsPerBar", "loop", "volume", "instruments", "sections", "order"}, where);
    // Of the numbers read here only tempo has no default; a missing one is passed on as null.
    const double tempo = RecipeValues::numberIn(recipe.value("tempo", Json()), where + ": tempo", 40, 300);
    const long stepsPerBeat = static_cast<long>(RecipeValues::numberIn(recipe.value("stepsPerBeat", Json(4)), where + ": stepsPerBeat", 1, 8));
    const long beatsPerBar = static_cast<long>(RecipeValues::numberIn(recipe.value("beatsPerBar", Json(4)), where + ": beatsPerBar", 1, 12));
    const bool loop = recipe.value("loop", true);
    const float volume = static_cast<float>(RecipeValues::numberIn(recipe.value("volume", Json(0.8)), where + ": volume", 0.01, 1));

    Song song;
    song.stepsPerBar = stepsPerBeat * beatsPerBar;
    song.stepsPerBeat = stepsPerBeat;
    // Rounding shifts the tempo by a trace: at 44100 Hz and 130 beats a minute, 20353.8 samples
    // become 20354.
    song.samplesPerBeat = std::lround(SampleBuffer::kSampleRate * 60.0 / tempo);

    const Json instruments = recipe.value("instruments", Json::object());
    if (!instruments.is_object() || instruments.empty()) throw RecipeError(where + ": instruments must name at least one voice");
    // All instruments must be in place before the first section is read, because tracks look them
    // up by name and events keep pointers to their tones.
    for (auto& [name, json] : instruments.items())
        song.instruments.emplace(name, readInstrument(json, presets, where + ": instrument \"" + name + "\""));

    const Json sections = recipe.value("sections", Json::object());
    const Json order = recipe.value("order", Json::array());
    if (!sections.is_object() || !order.is_array() || order.empty()) throw RecipeError(where + ": needs sections and an order of them");

    std::vector<Event> events;
    long totalSteps = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        const std::string name = order[i].is_string() ? order[i].get<std::string>() : "";
        if (!sections.contains(name)) throw RecipeError(where + ": order[" + std::to_string(i) + "]: no section \"" + name + "\"");
        // Earlier sections' steps are the offset, so sections follow each other without a gap.
        const long steps = readSection(sections[name], totalSteps, song, where + ": section \"" + name + "\"", events);
        totalSteps += steps;
    }

    const long loopSamples = song.sampleAt(totalSteps);
    // How far the longest-ringing event runs past the final step. It starts from 0, so events that
    // end earlier do not shorten anything.
    long tail = 0;
    for (const Event& e : events)
        tail = std::max(tail, song.sampleAt(e.startStep) + ToneRenderer::lengthOf(*e.tone, e.gateSamples) - loopSamples);
    // A loop keeps exactly the length of its beats so that it repeats in time; a song played once
    // is extended to let its last notes die away.
    const long length = loop ? loopSamples : loopSamples + std::max(tail, 0L);
    if (length > static_cast<long>(kMaxSeconds * SampleBuffer::kSampleRate))
        throw RecipeError(where + ": longer than " + std::to_string(static_cast<int>(kMaxSeconds)) + " s");

    // Adds up the length of every event, echoes and chord notes included, because the cost follows
    // this sum and not the song's length. 1000 events of 441000 samples make 4.41e8 and are
    // refused, however short the song.
    double work = 0;
    for (const Event& e : events) work += static_cast<double>(ToneRenderer::lengthOf(*e.tone, e.gateSamples));
    if (work > kMaxVoiceSamples) throw RecipeError(where + ": too many or too long notes to render in reasonable time");

    SampleBuffer out(static_cast<size_t>(length), loop);
    // Start steps turn into samples only here, through the same sampleAt() that measured the gates
    // and the tail.
    for (const Event& e : events) ToneRenderer::play(out, *e.tone, e.frequency, song.sampleAt(e.startStep), e.gateSamples, e.gain);
    // Comes last because the level depends on how all the voices add up.
    out.normalize(volume);
    return out;
}

}  // namespace assetgen
