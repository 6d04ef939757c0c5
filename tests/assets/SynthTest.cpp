/*
 * Renders small JSON recipes through the effect and music synths and measures the samples that
 * come back: length, peak and pitch. Effects take their presets as an argument, while songs go
 * through the song helper, which supplies the shared instruments and kits and the name that errors
 * start with. Pitch is measured by counting zero crossings, so those tests use plain sine tones
 * and windows inside the held part of a note.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/assetgen/EffectSynth.hpp"
#include "tools/assetgen/MusicSynth.hpp"
#include "tools/assetgen/RecipeError.hpp"

using assetgen::EffectSynth;
using assetgen::MusicSynth;
using assetgen::RecipeError;
using assetgen::SampleBuffer;
using Json = nlohmann::json;

namespace {

// The sample counts written out below assume this is 44100: at 120 bpm a beat is 44100 / 2 = 22050
// samples.
constexpr int kRate = SampleBuffer::kSampleRate;

// Songs pick this up with "preset": "tone" and may override single fields, as the tests with their
// own "env" or "octave" do.
const Json kInstruments = Json::parse(R"({"tone": {"wave": "sine", "env": [0.005, 0.1, 0.8, 0.05], "volume": 0.5}})");
const Json kKits = Json::parse(R"({"kit": {"k": {"wave": "noise", "freq": 20000, "length": 0.05, "env": [0.001, 0.05, 0, 0.01]}}})");

SampleBuffer song(const std::string& text) {
    return MusicSynth::render(Json::parse(text), {&kInstruments, &kKits}, "song.json");
}

// Upward zero crossings per second: the pitch of a plain tone.
double pitchOf(const std::vector<float>& s, size_t from, size_t to) {
    // One crossing more or less shifts the result by kRate / (to - from): about 5.5 Hz over 8000
    // samples, 0.6 Hz over 72000. The callers' tolerances follow from that. The range must lie
    // inside the samples.
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
        if (s[i - 1] < 0 && s[i] >= 0) ++crossings;
    return crossings * static_cast<double>(kRate) / static_cast<double>(to - from);
}

}  // namespace

TEST(EffectSynth, PresetPitchAndSpeedShiftTheSound) {
    const Json presets = Json::parse(R"({"beep": [{"wave": "sine", "freq": 440, "length": 0.2, "env": [0.005, 0.05, 1, 0.05]}]})");
    const SampleBuffer plain = EffectSynth::render(Json::parse(R"({"preset": "beep"})"), presets, "fx");
    const SampleBuffer octave = EffectSynth::render(Json::parse(R"({"preset": "beep", "pitch": 12})"), presets, "fx");
    const SampleBuffer quick = EffectSynth::render(Json::parse(R"({"preset": "beep", "speed": 2})"), presets, "fx");
    // 8000 samples are 0.18 s, still inside the 0.2 s held part. A pitch of 12 semitones is one
    // octave, so 440 becomes 880.
    EXPECT_NEAR(pitchOf(plain.samples(), 0, 8000), 440, 8);
    EXPECT_NEAR(pitchOf(octave.samples(), 0, 8000), 880, 10);
    // Length: the held part plus the release, halved by speed 2.
    EXPECT_NEAR(static_cast<double>(plain.size()) / kRate, 0.25, 0.002);
    EXPECT_NEAR(static_cast<double>(quick.size()) / kRate, 0.125, 0.002);
    EXPECT_FALSE(plain.circular());
}

TEST(EffectSynth, RepeatsSoundEveryStepAndEndsInSilence) {
    const Json presets = Json::parse(R"({"tap": [{"wave": "square", "freq": 1000, "length": 0.01, "env": [0.001, 0.01, 0.5, 0.01], "repeat": [3, 0.1]}]})");
    const SampleBuffer taps = EffectSynth::render(Json::parse(R"({"preset": "tap", "volume": 0.5})"), presets, "fx");
    const auto& s = taps.samples();
    // Peak of the 10 ms starting at the given second. The buffer must reach that far, since the
    // index is not checked.
    auto loud = [&](double at) {
        float peak = 0;
        for (size_t i = static_cast<size_t>(at * kRate); i < static_cast<size_t>((at + 0.01) * kRate); ++i) peak = std::max(peak, std::fabs(s[i]));
        return peak;
    };
    EXPECT_GT(loud(0.0), 0.2f);
    EXPECT_GT(loud(0.1), 0.2f);
    EXPECT_GT(loud(0.2), 0.2f);
    // A tap lasts 0.01 s plus 0.01 s of release, so by 0.05 s the first has ended and the next, at
    // 0.1 s, has not begun. The gap must be exactly zero, not merely quiet.
    EXPECT_EQ(loud(0.05), 0.0f);
    // The loudest sample is chosen by magnitude but compared with its sign; it has to match the
    // recipe's volume of 0.5.
    EXPECT_NEAR(*std::max_element(s.begin(), s.end(), [](float a, float b) { return std::fabs(a) < std::fabs(b); }), 0.5f, 1e-4);
    EXPECT_NEAR(s.back(), 0.0f, 1e-3);
}

TEST(MusicSynth, LoopLastsAWholeNumberOfBeats) {
    struct Case {
        const char* header;
        int bars;
        long samples;
    };
    // 120 bpm in 4/4: 22050 samples a beat; 90 bpm in triplets, 3 beats a bar; 100 bpm rounds 26460.
    const Case cases[] = {
        {R"("tempo": 120)", 3, 3 * 4 * 22050},
        {R"("tempo": 90, "stepsPerBeat": 3, "beatsPerBar": 3)", 2, 2 * 3 * 29400},
        {R"("tempo": 100)", 5, 5 * 4 * 26460},
        {R"("tempo": 133)", 2, 2 * 4 * 19895},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        const std::string text = std::string("{") + c.header + R"(, "instruments": {"tone": {"preset": "tone"}},
            "sections": {"A": {"bars": )" + std::to_string(c.bars) + R"(, "tracks": {"tone": "C4"}}}, "order": ["A"]})";
        const SampleBuffer loop = song(text);
        // A beat is 60 * 44100 / tempo samples, rounded once per beat. At 133 bpm that is 19894.7,
        // so 19895, and 8 beats give 159160. Rounding the whole loop would give 159158, and
        // rounding each of the four steps in a beat would give 19896 a beat.
        EXPECT_EQ(static_cast<long>(loop.size()), c.samples);
        EXPECT_TRUE(loop.circular());
    }
}

TEST(MusicSynth, NoteRingingPastTheEndOfALoopSoundsAtItsStart) {
    // One long note on the last step: its release wraps round into the first samples.
    const SampleBuffer loop = song(R"({"tempo": 120, "instruments": {"tone": {"preset": "tone", "env": [0.005, 0.1, 0.8, 0.4]}},
        "sections": {"A": {"bars": 1, "tracks": {"tone": ". . . . . . . . . . . . . . . A4"}}}, "order": ["A"]})");
    const auto& s = loop.samples();
    float startPeak = 0;
    for (size_t i = 0; i < 4000; ++i) startPeak = std::max(startPeak, std::fabs(s[i]));
    EXPECT_GT(startPeak, 0.1f);
    // The loop is played end to start, so a jump between the last and first sample would click.
    EXPECT_LT(std::fabs(s.front() - s.back()), 0.05f);

    // The same song as a jingle gets a tail instead.
    const SampleBuffer jingle = song(R"({"tempo": 120, "loop": false, "instruments": {"tone": {"preset": "tone", "env": [0.005, 0.1, 0.8, 0.4]}},
        "sections": {"A": {"bars": 1, "tracks": {"tone": ". . . . . . . . . . . . . . . A4"}}}, "order": ["A"]})");
    EXPECT_FALSE(jingle.circular());
    // The bar is 88200 samples and the 0.4 s release adds up to 17640, so the bound leaves a
    // little room.
    EXPECT_GT(jingle.size(), 88200u + 17000u);
    // The song opens with rests and nothing wraps round, so the start is exactly silent.
    EXPECT_EQ(jingle.samples()[1000], 0.0f);
}

TEST(MusicSynth, ChordStepsFollowTheChordLine) {
    // "R" under C then G: the root moves from C3 to G2 (roots stay near C), and a fifth sits above.
    const SampleBuffer roots = song(R"({"tempo": 120, "instruments": {"tone": {"preset": "tone", "octave": 3}},
        "sections": {"A": {"chords": "C | G", "tracks": {"tone": {"chord": "R:16"}}}}, "order": ["A"]})");
    // The section gives no bar count; its two chords make two bars of 88200 samples. The first
    // window stays in the C bar, the second in the G bar, both clear of the note changes. G2 is
    // five semitones below C3, while G3 would be seven above.
    EXPECT_NEAR(pitchOf(roots.samples(), 8000, 80000), 130.8, 2);
    EXPECT_NEAR(pitchOf(roots.samples(), 96000, 170000), 98.0, 2);
    const SampleBuffer fifth = song(R"({"tempo": 120, "instruments": {"tone": {"preset": "tone", "octave": 3}},
        "sections": {"A": {"chords": "Am", "tracks": {"tone": {"chord": "5:16"}}}}, "order": ["A"]})");
    EXPECT_NEAR(pitchOf(fifth.samples(), 8000, 80000), 164.8, 2);  // E3 over the A2 root
}

TEST(MusicSynth, BadSongsSayWhatIsWrong) {
    struct Case {
        const char* sections;
        const char* message;
    };
    // Each song breaks one rule. The second case, for example, has three notes of 3 steps, and 9
    // steps do not fit a whole number of times into the bar's 16.
    const Case cases[] = {
        {R"({"A": {"bars": 1, "tracks": {"tone": "H4"}}})", "\"H4\" is not a note"},
        {R"({"A": {"bars": 1, "tracks": {"tone": "C4:3 C4:3 C4:3"}}})", "does not fill the section's 16 evenly"},
        {R"({"A": {"bars": 1, "tracks": {"flute": "C4"}}})", "no instrument of that name"},
        {R"({"A": {"chords": "C | Xm", "tracks": {}}})", "unknown chord \"Xm\""},
        {R"({"A": {"chords": "C F G", "tracks": {}}})", "does not divide"},
        {R"({"A": {"bars": 1, "tracks": {"tone": {"chord": "R"}}}})", "needs the section's chords"},
        {R"({"A": {"bars": 1, "tracks": {"drums": "k x"}}})", "the kit has no \"x\""},
        {R"({"B": {"bars": 1}})", "no section \"A\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sections);
        const std::string text = std::string(R"({"tempo": 120, "instruments": {"tone": {"preset": "tone"}, "drums": {"kit": "kit"}},)") +
                                 R"("sections": )" + c.sections + R"(, "order": ["A"]})";
        try {
            song(text);
            // ADD_FAILURE lets the remaining cases run, where FAIL would leave the test at the
            // first song that is accepted.
            ADD_FAILURE() << "no error";
        } catch (const RecipeError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // rfind with position 0 matches only at the start, so this checks that the message
            // begins with the song's name.
            EXPECT_EQ(std::string(e.what()).rfind("song.json", 0), 0u) << e.what();
        }
    }
}

TEST(MusicSynth, RefusesASongTooHeavyToRender) {
    // Two thousand notes ringing for twenty seconds each would stall the build.
    try {
        // A bar has 4 * 8 = 32 steps, so 64 bars hold 2048 notes. With a 20 s release of 882000
        // samples each, that is about 1.8 billion samples to mix for a song of 51 s.
        song(R"({"tempo": 300, "stepsPerBeat": 8, "instruments": {"tone": {"preset": "tone", "env": [0.01, 0.1, 0.5, 20]}},
            "sections": {"A": {"bars": 64, "tracks": {"tone": "C4"}}}, "order": ["A"]})");
        FAIL() << "no error";
    } catch (const RecipeError& e) {
        EXPECT_NE(std::string(e.what()).find("too many or too long notes"), std::string::npos) << e.what();
    }
}
