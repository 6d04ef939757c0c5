/*
 * Exercises the cue engine, its sheet parser, its component wrapper and the game's own cue sheet
 * without a sound device. The engine has no clock here: tests play cues, call update with a fixed
 * step, then query the handles, so a time in seconds becomes a count of frames. A small built-in
 * sheet supplies cues of known length for the engine tests, while the last group loads the real
 * sheet and checks its content by naming rules. A fake output records device calls as text, so
 * their order can be checked as well as their values.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/engine/ContentError.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/audio/AudioComponents.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "platform/engine/audio/RecordingAudio.hpp"
#include "support/TestWorld.hpp"

using engine::ContentError;
using engine::CueHandle;
using engine::CuePan;
using engine::CuePlayerId;
using engine::CueSheet;
using engine::CueStatus;
using engine::RecordingAudio;
using ::testing::ElementsAre;

namespace {

// The step passed to every update. Sixty of them make one second, so a length of 0.5 is 30 frames
// and a fade of 1.0 is 60.
constexpr float kFrame = 1.0f / 60.0f;

// The lengths and fades below are the source of the frame counts in the tests, so changing one
// means recounting them. Blip lists its event at 0.5 before the one at 0.0 on purpose: the tests
// rely on the parser putting them in time order. HushNow leaves out its fade to cover the default
// of 0.
const char* kSheet = R"({"cues": {
    "Music":   {"category": "BGM", "sound": "Music", "length": 4.0, "loop": true},
    "Other":   {"category": "BGM", "sound": "Other", "length": 4.0, "loop": true},
    "Jingle":  {"category": "BGM", "sound": "Jingle", "length": 2.0},
    "Beep":    {"category": "SE", "sound": "Beep", "length": 0.5},
    "Blip":    {"category": "SE", "sound": "Blip", "length": 1.0,
                "events": [{"at": 0.5, "name": "B", "value": 2.5}, {"at": 0.0, "name": "A", "value": 1}]},
    "Pulse":   {"category": "SE", "sound": "Pulse", "length": 1.0, "loop": true,
                "events": [{"at": 0.25, "name": "P", "value": 7}]},
    "Hush":    {"category": "BGM", "action": "pause", "targets": ["Music", "Jingle"], "fade": 1.0},
    "HushNow": {"category": "BGM", "action": "pause", "targets": ["Music"]},
    "Wake":    {"category": "BGM", "action": "resume", "targets": ["Music", "Jingle"], "fade": 1.0},
    "Fade":    {"category": "BGM", "action": "fadeOut", "targets": ["Music"], "fade": 0.5}
}})";

// googletest builds a new fixture for each test, so handles, volumes and the recorded plays start
// afresh every time.
struct AudioTest : ::testing::Test {
    // Must stay above the two players, because members are initialized in declaration order and
    // their initializers call it.
    RecordingAudio audio{CueSheet::parse(kSheet, "test/cues.json")};
    CuePlayerId bgm = audio.createPlayer("bgm");
    CuePlayerId se = audio.createPlayer("se");

    // The log is shared by the whole process, unlike the fixture members. Clearing it here lets a
    // test count exactly the lines that it caused itself.
    void SetUp() override { engine::Log::clear(); }
    // Advances by single steps rather than one large one, so ends, fades and events are met frame
    // by frame. A test can then check the frame just before a change and the frame of the change.
    void frames(int n) {
        for (int i = 0; i < n; ++i) audio.update(kFrame);
    }
};

// Brackets the end of Beep: after 29 frames 0.483 s have passed and it still plays, after 30 its
// 0.5 s are up. The 600 frames that follow take the 4 s loop through two and a half passes.
// Stopping a handle a second time, or one that ended by itself, has to be harmless.
TEST_F(AudioTest, OneShotEndsAfterItsLengthAndALoopPlaysUntilStopped) {
    const CueHandle beep = audio.play(se, "Beep");
    const CueHandle music = audio.play(bgm, "Music");
    EXPECT_EQ(audio.status(beep), CueStatus::Playing) << "playing at once, before any update";
    frames(29);
    EXPECT_EQ(audio.status(beep), CueStatus::Playing);
    frames(1);
    EXPECT_EQ(audio.status(beep), CueStatus::Removed) << "0.5 s = 30 frames";
    frames(60 * 10);
    EXPECT_EQ(audio.status(music), CueStatus::Playing) << "loops past its 4 s";
    audio.stop(music);
    EXPECT_EQ(audio.status(music), CueStatus::Removed);
    audio.stop(music);
    audio.stop(beep);
    EXPECT_EQ(audio.status(music), CueStatus::Removed) << "stopping a Removed playback does nothing";
}

// An empty handle and the handle from a failed play behave alike: both convert to false, count as
// Removed and are not paused. Callers can therefore keep and query the result of play without
// checking it first.
TEST_F(AudioTest, HandlesThatNeverPlayedAreRemoved) {
    EXPECT_EQ(audio.status(CueHandle{}), CueStatus::Removed);
    const CueHandle missing = audio.play(se, "SE_NotInTheSheet");
    EXPECT_FALSE(missing);
    EXPECT_EQ(audio.status(missing), CueStatus::Removed);
    EXPECT_FALSE(audio.isPaused(missing));
    EXPECT_TRUE(audio.plays().empty()) << "a missing cue plays nothing";
    // Exactly one line, naming the cue, is expected for the failed play. The play on an unknown
    // player comes after this count, so anything it might log does not matter here.
    ASSERT_EQ(engine::Log::lines().size(), 1u);
    EXPECT_NE(engine::Log::lines()[0].find("SE_NotInTheSheet"), std::string::npos);
    EXPECT_FALSE(audio.play(CuePlayerId{99}, "Beep")) << "an unknown player plays nothing";
}

// The same cue can sound twice on one player, with a separate handle for each playback. stopPlayer
// ends the player's playbacks and goes no further, whereas destroyPlayer also makes the id
// unusable for later plays.
TEST_F(AudioTest, APlayerPlaysSeveralCuesAndStopsThemAll) {
    const CueHandle a = audio.play(bgm, "Music");
    const CueHandle b = audio.play(bgm, "Jingle");
    const CueHandle c = audio.play(bgm, "Jingle");
    const CueHandle elsewhere = audio.play(se, "Pulse");
    EXPECT_NE(b, c) << "each play is its own playback";
    frames(1);
    for (auto h : {a, b, c}) EXPECT_EQ(audio.status(h), CueStatus::Playing);
    audio.stopPlayer(bgm);
    for (auto h : {a, b, c}) EXPECT_EQ(audio.status(h), CueStatus::Removed);
    EXPECT_EQ(audio.status(elsewhere), CueStatus::Playing) << "another player's cue plays on";

    audio.destroyPlayer(se);
    EXPECT_EQ(audio.status(elsewhere), CueStatus::Removed);
    EXPECT_FALSE(audio.play(se, "Beep")) << "a destroyed player plays nothing";
}

// Time spent paused must not count towards the length. Beep plays 15 frames (0.25 s), is held for
// 120 frames, four times its whole length, and then needs just the remaining 15 frames to end. A
// pause through the handle silences it at once, with no fade and no update needed.
TEST_F(AudioTest, PausedPlaybackHoldsItsPlaceUntilResumed) {
    const CueHandle beep = audio.play(se, "Beep");
    frames(15);
    audio.pause(beep);
    EXPECT_TRUE(audio.isPaused(beep));
    EXPECT_FLOAT_EQ(audio.level(beep), 0);
    frames(120);
    EXPECT_EQ(audio.status(beep), CueStatus::Playing) << "a paused playback is still alive";
    audio.resume(beep);
    EXPECT_FALSE(audio.isPaused(beep));
    EXPECT_FLOAT_EQ(audio.level(beep), 1);
    frames(14);
    EXPECT_EQ(audio.status(beep), CueStatus::Playing);
    frames(1);
    EXPECT_EQ(audio.status(beep), CueStatus::Removed) << "the 0.25 s left after the pause";
}

// Volumes act on the level when it is asked for, so cues already playing and cues started later
// both follow them. Values outside 0 to 1 are clamped: 1.5 reads back as 1 and -0.2 as 0. An
// unknown category throws, and the match is case-sensitive, so "bgm" is rejected although "BGM"
// exists.
TEST_F(AudioTest, CategoryVolumesScaleTheirCuesOnly) {
    const CueHandle music = audio.play(bgm, "Music");
    const CueHandle beep = audio.play(se, "Beep");
    EXPECT_FLOAT_EQ(audio.categoryVolume("BGM"), 1);
    EXPECT_FLOAT_EQ(audio.categoryVolume("SE"), 1);
    audio.setCategoryVolume("BGM", 0.4f);
    EXPECT_FLOAT_EQ(audio.categoryVolume("BGM"), 0.4f);
    EXPECT_FLOAT_EQ(audio.level(music), 0.4f) << "a playing cue follows its category";
    EXPECT_FLOAT_EQ(audio.level(beep), 1);
    EXPECT_FLOAT_EQ(audio.level(audio.play(bgm, "Jingle")), 0.4f) << "and so does a later one";
    audio.setCategoryVolume("SE", 1.5f);
    EXPECT_FLOAT_EQ(audio.categoryVolume("SE"), 1);
    audio.setCategoryVolume("SE", -0.2f);
    EXPECT_FLOAT_EQ(audio.categoryVolume("SE"), 0);
    EXPECT_THROW(audio.setCategoryVolume("Voice", 1), std::invalid_argument);
    EXPECT_THROW(audio.categoryVolume("bgm"), std::invalid_argument);
}

// A pause cue marks its target paused immediately, but the level falls over the cue's fade:
// halfway, at 30 of 60 frames, it is 0.5. isPaused can therefore be true while the target is still
// heard. Hush also names Jingle, which is not playing here and is passed over.
TEST_F(AudioTest, PauseCueFadesItsTargetOutAndHoldsIt) {
    const CueHandle music = audio.play(bgm, "Music");
    const CueHandle pulse = audio.play(se, "Pulse");
    const CueHandle hush = audio.play(bgm, "Hush");
    EXPECT_EQ(audio.status(hush), CueStatus::Playing) << "an action cue is a playback of its own";
    EXPECT_TRUE(audio.isPaused(music)) << "paused from the moment the cue plays";
    frames(30);
    // A tolerance is needed because thirty additions of a rounded 1/60 do not land exactly on one
    // half.
    EXPECT_NEAR(audio.level(music), 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(audio.level(pulse), 1) << "cues it does not name are untouched";
    frames(30);
    EXPECT_FLOAT_EQ(audio.level(music), 0);
    EXPECT_EQ(audio.status(music), CueStatus::Playing);
    EXPECT_EQ(audio.status(hush), CueStatus::Removed) << "the action lasts its fade";

    // Music is already held at level 0. A second pause cue must leave it so and still end itself,
    // here within one frame because its fade is 0.
    const CueHandle again = audio.play(bgm, "HushNow");
    frames(1);
    EXPECT_TRUE(audio.isPaused(music)) << "pausing a held playback changes nothing";
    EXPECT_EQ(audio.status(again), CueStatus::Removed) << "a fade of 0 acts and ends at once";
}

// The target keeps running during the fade-out and stands still only once silent. Jingle plays 30
// frames, then 60 more while fading, which makes 1.5 s of its 2 s. The next 600 frames do not
// count, and after the resume 30 frames use up the last 0.5 s. It ends with the fade-in half done,
// since that fade would take 60 frames.
TEST_F(AudioTest, HeldTargetKeepsItsPlaceAndResumeFadesItBackIn) {
    const CueHandle jingle = audio.play(bgm, "Jingle");
    frames(30);
    audio.play(bgm, "Hush");
    frames(60);  // 0.5 s more of the jingle while it fades, then held
    frames(600);
    EXPECT_EQ(audio.status(jingle), CueStatus::Playing) << "held: its 2 s do not run out";
    audio.play(bgm, "Wake");
    EXPECT_FALSE(audio.isPaused(jingle));
    EXPECT_FLOAT_EQ(audio.level(jingle), 0) << "comes back from silence";
    frames(15);
    EXPECT_NEAR(audio.level(jingle), 0.25f, 1e-4);
    frames(14);
    EXPECT_EQ(audio.status(jingle), CueStatus::Playing);
    frames(1);
    EXPECT_EQ(audio.status(jingle), CueStatus::Removed) << "1.5 s before the hold and 0.5 s after: its 2 s are up";
}

// A resume cue starts from the current level, not from 0, so reversing a half-finished fade causes
// no jump. Fade speed is set by the cue's full fade time: at 1.0 s for the whole range, going from
// 0.5 back to 1 takes 30 frames and not 60.
TEST_F(AudioTest, ResumeCueTurnsAFadeRoundAndReleasesAHandlePause) {
    const CueHandle music = audio.play(bgm, "Music");
    audio.play(bgm, "Hush");
    frames(30);
    audio.play(bgm, "Wake");
    EXPECT_FALSE(audio.isPaused(music));
    EXPECT_NEAR(audio.level(music), 0.5f, 1e-4) << "turns round where the fade-out was";
    frames(30);
    EXPECT_FLOAT_EQ(audio.level(music), 1);

    // Music paused through its handle comes back with the resume cue.
    audio.pause(music);
    // A pause made through a handle and one made by a cue are released by the same resume cue. The
    // 60 frames below cover Wake's complete fade of 1.0 s.
    audio.play(bgm, "Wake");
    EXPECT_FALSE(audio.isPaused(music));
    frames(60);
    EXPECT_FLOAT_EQ(audio.level(music), 1);

    const CueHandle beep = audio.play(se, "Beep");
    audio.play(bgm, "Wake");
    EXPECT_FLOAT_EQ(audio.level(beep), 1) << "a resume cue ignores what it does not name";
}

// Unlike a pause cue, a fade-out cue removes its target when the level reaches 0, after 30 frames
// for a fade of 0.5 s. It is played on the other player here, since targets are found by cue name.
// Other shows that playbacks not named carry on.
TEST_F(AudioTest, FadeOutCueEndsItsTarget) {
    const CueHandle music = audio.play(bgm, "Music");
    const CueHandle other = audio.play(bgm, "Other");
    audio.play(se, "Fade");
    EXPECT_FALSE(audio.isPaused(music)) << "fading out is not pausing";
    frames(15);
    EXPECT_NEAR(audio.level(music), 0.5f, 1e-4);
    frames(15);
    EXPECT_EQ(audio.status(music), CueStatus::Removed);
    EXPECT_EQ(audio.status(other), CueStatus::Playing);

    // A target that is already paused has nothing left to fade, so it is removed inside play
    // itself: no frame runs between the cue and the check.
    const CueHandle held = audio.play(bgm, "Music");
    audio.pause(held);
    audio.play(bgm, "Fade");
    EXPECT_EQ(audio.status(held), CueStatus::Removed) << "a held playback is silent already";
}

// Targets are matched by cue name across players, and both copies of Music are held whichever
// player the action is played on. The set is fixed at the moment of the play, so a Music started
// afterwards is unaffected.
TEST_F(AudioTest, ActionCuesActOnTheirTargetsOnEveryPlayer) {
    const CueHandle onBgm = audio.play(bgm, "Music");
    const CueHandle onSe = audio.play(se, "Music");
    audio.play(se, "HushNow");
    EXPECT_TRUE(audio.isPaused(onBgm));
    EXPECT_TRUE(audio.isPaused(onSe));
    const CueHandle later = audio.play(bgm, "Music");
    EXPECT_FALSE(audio.isPaused(later)) << "an action acts on what is playing when it plays";
}

// Stops in the middle of a fade, after 10 of its 60 frames, when both the target and the action
// cue are live. Both must go, because the action cue belongs to the player it was played on.
TEST_F(AudioTest, StoppingAPlayerDuringAFadeLeavesNothingBehind) {
    const CueHandle music = audio.play(bgm, "Music");
    const CueHandle hush = audio.play(bgm, "Hush");
    frames(10);
    audio.stopPlayer(bgm);
    EXPECT_EQ(audio.status(music), CueStatus::Removed);
    EXPECT_EQ(audio.status(hush), CueStatus::Removed) << "the action cue is one of the player's playbacks";
}

// An event arrives as one string of five fields, cue, player, time, name and value, joined by the
// given separator. Events are sent from update, never from play, so even the one at time 0 waits
// for the first frame. A arrives before B although the sheet lists them the other way round.
TEST_F(AudioTest, SequenceEventsReachTheCallbackAsTheirTimeComes) {
    std::vector<std::string> events;
    // The callback holds a reference to a local vector, while the engine is a fixture member that
    // outlives it. Updates must therefore stay within this test body.
    audio.setSequenceEventCallback([&](const std::string& e) { events.push_back(e); }, "\t");
    audio.play(se, "Blip");
    EXPECT_TRUE(events.empty()) << "never from inside play";
    frames(1);
    EXPECT_THAT(events, ElementsAre("Blip\tse\t0\tA\t1"));
    frames(29);
    EXPECT_THAT(events, ElementsAre("Blip\tse\t0\tA\t1", "Blip\tse\t0.5\tB\t2.5"));

    events.clear();
    // Setting a callback replaces the earlier one along with its separator. If both stayed active,
    // the list below would also hold tab-separated copies.
    audio.setSequenceEventCallback([&](const std::string& e) { events.push_back(e); }, ",");
    const CueHandle pulse = audio.play(bgm, "Pulse");
    // 180 frames are three passes of the 1 s loop, so the event at 0.25 falls due at 0.25, 1.25
    // and 2.25 s.
    frames(60 * 3);
    EXPECT_THAT(events, ElementsAre("Pulse,bgm,0.25,P,7", "Pulse,bgm,0.25,P,7", "Pulse,bgm,0.25,P,7"))
        << "once per pass of a loop";
    audio.pause(pulse);
    frames(60 * 3);
    EXPECT_EQ(events.size(), 3u) << "a held playback reports nothing";
}

// The callback runs in the middle of an update and calls back into the engine, even starting new
// playbacks. The engine has to tolerate its set of playbacks growing while it advances them.
TEST_F(AudioTest, SequenceCallbackMayDriveTheEngine) {
    // What the music manager does with the cut-in's events: the value sets a control.
    audio.setSequenceEventCallback(
        [&](const std::string& e) {
            std::vector<std::string> fields;
            std::stringstream in(e);
            for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
            // The value is the fifth field, index 4. Both events of Blip arrive within the 30
            // frames, first with 1 and then with 2.5, so the control ends at 2.5.
            audio.setControl(se, "AisacControl_Se_CutIn", std::stof(fields.at(4)));
            audio.play(se, "Beep");
        },
        "\t");
    audio.play(bgm, "Blip");
    frames(30);
    EXPECT_FLOAT_EQ(audio.control(se, "AisacControl_Se_CutIn"), 2.5f);
    EXPECT_EQ(audio.plays().size(), 3u) << "Blip and a beep for each event";
}

// Controls and pan are kept per player and do not leak to the other one. A control that was never
// set reads 0, and setting one on an unknown player is ignored without an error, so it still reads
// 0 afterwards.
TEST_F(AudioTest, ControlsAndPanBelongToOnePlayer) {
    EXPECT_FLOAT_EQ(audio.control(se, "AisacControl_Se_CutIn"), 0) << "0 until set";
    audio.setControl(se, "AisacControl_Se_CutIn", 0.75f);
    EXPECT_FLOAT_EQ(audio.control(se, "AisacControl_Se_CutIn"), 0.75f);
    EXPECT_FLOAT_EQ(audio.control(bgm, "AisacControl_Se_CutIn"), 0);
    audio.setControl(CuePlayerId{99}, "X", 1);
    EXPECT_FLOAT_EQ(audio.control(CuePlayerId{99}, "X"), 0);

    audio.setPan(se, CuePan{-10, 1});
    EXPECT_EQ(audio.pan(se), (CuePan{-10, 1}));
    EXPECT_EQ(audio.pan(bgm), CuePan{});
}

// The recorded frame is the number of updates run before the play, so a play before the first
// update has frame 0. The pan stored is the player's pan at that moment. Action cues are recorded
// like sound cues, but a name that is not in the sheet leaves no entry.
TEST_F(AudioTest, RecordingLogsEveryPlayWithFramePlayerAndPan) {
    audio.play(bgm, "Music");
    frames(3);
    audio.setPan(se, CuePan{10, 1});
    audio.play(se, "Beep");
    audio.play(bgm, "Hush");
    audio.play(se, "Nope");
    EXPECT_THAT(audio.plays(), ElementsAre(engine::CuePlay{0, "bgm", "Music", {}},
                                           engine::CuePlay{3, "se", "Beep", {10, 1}},
                                           engine::CuePlay{3, "bgm", "Hush", {}}));
    EXPECT_THAT(audio.cueNames(), ElementsAre("Music", "Beep", "Hush"));
    EXPECT_EQ(audio.frame(), 3);
    audio.clearPlays();
    EXPECT_TRUE(audio.plays().empty());
}

// What a sound device sees: one voice per sound cue, gains with volume and fade, ends.
struct OutputLog : engine::AudioOutput {
    std::vector<std::string> calls;
    // Stream formatting drops trailing zeros, giving "0.5" where std::to_string would give
    // "0.500000". The expected call strings depend on this.
    static std::string num(float v) {
        std::ostringstream o;
        o << v;
        return o.str();
    }
    // Writes the sound's name rather than the cue's, and just the angle of the pan. A change in
    // the other pan value would not show up in the log.
    void start(CueHandle v, const engine::Cue& cue, float gain, CuePan pan) override {
        calls.push_back("start " + std::to_string(v.id) + " " + cue.sound + (cue.loop ? " loop" : "") + " " + num(gain) +
                        " pan " + num(pan.angle));
    }
    void setGain(CueHandle v, float gain) override { calls.push_back("gain " + std::to_string(v.id) + " " + num(gain)); }
    void setPaused(CueHandle v, bool p) override {
        calls.push_back((p ? "pause " : "unpause ") + std::to_string(v.id));
    }
    void stop(CueHandle v) override { calls.push_back("stop " + std::to_string(v.id)); }
};

// Compares the complete list of calls in order, so a superfluous call fails the test too: thirty
// updates without a change of gain must add nothing. Voice numbers are the handle ids, counted
// from 1. The action cue uses up id 3 but never reaches the device.
TEST(CueEngineOutput, DrivesTheDeviceVoiceByVoice) {
    // Declared before the engine, which keeps a pointer to it, so that it is destroyed after the
    // engine.
    OutputLog out;
    engine::CueEngine audio(CueSheet::parse(kSheet, "test/cues.json"), &out);
    const CuePlayerId p = audio.createPlayer("p");
    audio.setCategoryVolume("BGM", 0.5f);
    audio.setPan(p, CuePan{30, 1});
    audio.play(p, "Music");     // voice 1
    audio.play(p, "Beep");      // voice 2
    audio.play(p, "HushNow");   // 3: no voice, holds voice 1 at once
    // Changes voice 2 alone, since Music belongs to the other category. The 30 updates that follow
    // are exactly Beep's length and lead to "stop 2".
    audio.setCategoryVolume("SE", 0.25f);
    for (int i = 0; i < 30; ++i) audio.update(kFrame);
    // Resuming sets the gain to the category volume 0.5 before it unpauses, so the voice never
    // restarts at the wrong level. Pausing goes the other way round: gain 0 first, then pause.
    audio.resume(CueHandle{1});
    EXPECT_THAT(out.calls, ElementsAre("start 1 Music loop 0.5 pan 30", "start 2 Beep 1 pan 30", "gain 1 0", "pause 1",
                                       "gain 2 0.25", "stop 2", "gain 1 0.5", "unpause 1"));
}

// One malformed sheet and where the error must point. An empty cue or field means that the error
// is reported without one, as when the whole text is not valid JSON.
struct BadSheet {
    const char* json;
    const char* cue;
    const char* field;
    const char* problem;  // a part of the message
};

TEST(CueSheetTest, BadSheetsNameTheFileTheCueAndTheField) {
    // Each entry has one fault, and any other cue in it is valid, so the expected location is
    // unambiguous. Several also fix the order of the checks: the misspelled "lenght" must be
    // reported as an unknown field, not as a missing length. Cue P often names M before M is
    // defined, so targets can be judged only after all cues are read.
    const BadSheet cases[] = {
        {R"({"cues": )", "", "", "not valid JSON"},
        {R"([1, 2])", "", "", "expected {\"cues\""},
        {R"({"sounds": {}})", "", "sounds", "unknown field"},
        {R"({"cues": []})", "", "cues", "expected an object of cues"},
        {R"({"cues": {"A": 3}})", "A", "", "expected an object"},
        {R"({"cues": {"A": {"category": "Voice", "sound": "A", "length": 1}}})", "A", "category", "unknown category \"Voice\""},
        {R"({"cues": {"A": {"sound": "A", "length": 1}}})", "A", "category", "missing"},
        {R"({"cues": {"A": {"category": 1, "sound": "A", "length": 1}}})", "A", "category", "expected a string"},
        {R"({"cues": {"A": {"category": "SE", "length": 1}}})", "A", "sound", "missing"},
        {R"({"cues": {"A": {"category": "SE", "sound": "../../etc/A", "length": 1}}})", "A", "sound", "letters, digits"},
        {R"({"cues": {"A": {"category": "SE", "sound": "", "length": 1}}})", "A", "sound", "letters, digits"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A"}}})", "A", "length", "missing"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "length": 0}}})", "A", "length", "at least 0.01 s"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "length": -2}}})", "A", "length", "expected seconds"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "length": "long"}}})", "A", "length", "expected a number"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "length": 1e300}}})", "A", "length", "expected seconds"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "length": 1, "loop": "yes"}}})", "A", "loop", "true or false"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "lenght": 1}}})", "A", "lenght", "unknown field"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "length": 1, "events": [{"at": 2, "name": "x", "value": 1}]}}})",
         "A", "events[0].at", "beyond the cue's length"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "length": 1, "events": [{"at": 0, "name": "x", "value": "1"}]}}})",
         "A", "events[0].value", "expected a number"},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "length": 1, "events": [{"at": 0, "value": 1}]}}})",
         "A", "events[0]", "expected {\"at\""},
        {R"({"cues": {"A": {"category": "SE", "sound": "A", "length": 1, "events": {}}}})", "A", "events", "expected an array"},
        {R"({"cues": {"P": {"category": "BGM", "action": "stop", "targets": ["M"]},
                      "M": {"category": "BGM", "sound": "M", "length": 1}}})", "P", "action", "unknown action \"stop\""},
        {R"({"cues": {"P": {"category": "BGM", "action": "pause"}}})", "P", "targets", "missing"},
        {R"({"cues": {"P": {"category": "BGM", "action": "pause", "targets": []}}})", "P", "targets", "one or more"},
        {R"({"cues": {"P": {"category": "BGM", "action": "pause", "targets": "M"}}})", "P", "targets", "one or more"},
        {R"({"cues": {"P": {"category": "BGM", "action": "pause", "targets": [3]}}})", "P", "targets[0]", "expected a string"},
        {R"({"cues": {"P": {"category": "BGM", "action": "resume", "targets": ["M", "Gone"]},
                      "M": {"category": "BGM", "sound": "M", "length": 1}}})", "P", "targets[1]", "no cue \"Gone\""},
        {R"({"cues": {"P": {"category": "BGM", "action": "resume", "targets": ["Q"]},
                      "Q": {"category": "BGM", "action": "pause", "targets": ["M"]},
                      "M": {"category": "BGM", "sound": "M", "length": 1}}})", "P", "targets[0]", "is an action cue"},
        {R"({"cues": {"P": {"category": "BGM", "action": "pause", "targets": ["M"], "fade": -1},
                      "M": {"category": "BGM", "sound": "M", "length": 1}}})", "P", "fade", "expected seconds"},
        {R"({"cues": {"P": {"category": "BGM", "action": "pause", "targets": ["M"], "sound": "P"},
                      "M": {"category": "BGM", "sound": "M", "length": 1}}})", "P", "sound", "unknown field"},
        {R"({"cues": {"P": {"category": "BGM", "action": "pause", "targets": ["M"], "length": 2},
                      "M": {"category": "BGM", "sound": "M", "length": 1}}})", "P", "length", "unknown field"},
    };
    for (const auto& c : cases) {
        // ADD_FAILURE is not fatal, so an accepted sheet is reported and the loop goes on. An
        // exception of another type is not caught here and would end the test, skipping the
        // remaining cases.
        try {
            CueSheet::parse(c.json, "content/audio/bad.json");
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const ContentError& e) {
            EXPECT_EQ(e.file(), "content/audio/bad.json") << c.json;
            EXPECT_EQ(e.object(), c.cue) << c.json;
            EXPECT_EQ(e.field(), c.field) << c.json << "\n" << e.what();
            // Looks for a fragment of the message, which leaves the rest of the wording free to
            // change.
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << c.json << "\n" << e.what();
        }
    }
}

// A file that cannot be opened raises the same error type as bad content, so callers need a single
// handler for both.
TEST(CueSheetTest, AMissingFileIsAContentErrorNamingIt) {
    try {
        CueSheet::load("/nonexistent/cues.json");
        ADD_FAILURE() << "loaded a file that does not exist";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), "/nonexistent/cues.json");
    }
}

// Covers a sound cue with events, an action cue with a fade and one without. The pointers from
// find are null for unknown names, which is why they are asserted before their fields are read.
TEST(CueSheetTest, ReadsEveryKindOfEntry) {
    const CueSheet sheet = CueSheet::parse(kSheet, "test/cues.json");
    EXPECT_EQ(sheet.names().size(), 10u);
    const engine::Cue* blip = sheet.find("Blip");
    ASSERT_NE(blip, nullptr);
    EXPECT_EQ(blip->category, "SE");
    EXPECT_FLOAT_EQ(blip->length, 1.0f);
    EXPECT_FALSE(blip->loop);
    ASSERT_EQ(blip->events.size(), 2u);
    EXPECT_EQ(blip->events[0].name, "A") << "events in time order";
    const engine::Cue* hush = sheet.find("Hush");
    ASSERT_NE(hush, nullptr);
    EXPECT_EQ(hush->action, engine::CueAction::Pause);
    EXPECT_THAT(hush->targets, ElementsAre("Music", "Jingle"));
    EXPECT_FLOAT_EQ(hush->fade, 1.0f);
    EXPECT_EQ(sheet.find("HushNow")->fade, 0) << "no fade: at once";
    EXPECT_EQ(sheet.find("Nope"), nullptr);
}

// The cue player component: a cue source on an object, named after it.
struct CuePlayerTest : ::testing::Test {
    // Declared before the world, so the world and the components in it are destroyed while the
    // engine they use still exists.
    RecordingAudio audio{CueSheet::parse(kSheet, "test/cues.json")};
    testing_support::TestWorld t;
    void SetUp() override {
        // Makes the type name "CuePlayer" known, which the scene text needs in order to create the
        // component. It runs before every test, so repeated registration must be allowed.
        engine::registerAudioComponents();
        t.world.provide<engine::AudioEngine>(&audio);
    }
};

// Each component owns a player named after its object, which is why the recorded plays carry
// "Hero" and "Enemy". Both cues are loops and would never end by themselves, so their removal can
// come only from the stop call and from the destruction of the object.
TEST_F(CuePlayerTest, PlaysOnItsOwnPlayerAndStopsWithItsObject) {
    t.scene("S", R"({"objects": [{"name": "Hero", "components": [{"type": "CuePlayer"}]},
                                 {"name": "Enemy", "components": [{"type": "CuePlayer"}]}]})");
    auto* hero = t.object("Hero").get<engine::CuePlayer>();
    auto* enemy = t.object("Enemy").get<engine::CuePlayer>();
    ASSERT_NE(hero, nullptr);
    const CueHandle loop = hero->play("Pulse");
    enemy->setPan(CuePan{5, 1});
    const CueHandle shot = enemy->play("Music");
    EXPECT_NE(hero->id(), enemy->id());
    EXPECT_THAT(audio.plays(), ElementsAre(engine::CuePlay{0, "Hero", "Pulse", {}},
                                           engine::CuePlay{0, "Enemy", "Music", {5, 1}}));
    hero->setControl("AisacControl_Se_CutIn", 0.5f);
    EXPECT_FLOAT_EQ(audio.control(hero->id(), "AisacControl_Se_CutIn"), 0.5f);

    enemy->stop();
    EXPECT_EQ(audio.status(shot), CueStatus::Removed);
    t.world.destroy(t.object("Hero"));
    // The check follows one world frame after destroy, which gives the removal of the object time
    // to reach its component.
    t.frames(1);
    EXPECT_EQ(audio.status(loop), CueStatus::Removed) << "the object's cues end with it";
}

// Another component may call play while it is being created, before this one's own hooks have run,
// so the player has to be ready on first use. In a world that was given no audio engine, play
// returns an empty handle and the id stays empty.
TEST_F(CuePlayerTest, WorksFromASiblingsOnCreateAndWithoutAudio) {
    auto& o = t.world.createObject("Early");
    auto& player = o.add<engine::CuePlayer>();
    EXPECT_TRUE(player.play("Beep")) << "usable before its own hooks run";

    engine::World silent;
    auto& mute = silent.createObject("Mute").add<engine::CuePlayer>();
    EXPECT_FALSE(mute.play("Beep")) << "no audio engine: nothing plays, nothing breaks";
    EXPECT_FALSE(mute.id());
}

// The game's own sheet: every cue the game plays, with the category its name gives it.
struct GameCueSheetTest : ::testing::Test {
    // Loaded again for each test from the source tree, whose root the build passes in as a macro.
    // If the sheet is malformed, construction throws and all tests of this fixture fail.
    CueSheet sheet = CueSheet::load(std::string(POKOTAMA_SOURCE_DIR) + "/content/audio/cues.json");

    // Written out by hand so that it stays independent of the sheet. A cue added to the game has
    // to be added both here and to the sheet.
    static std::vector<std::string> expectedCues() {
        std::vector<std::string> names = {
            "BGM_Out_OP", "BGM_Out_Title", "BGM_Out_StageSelect", "BGM_Out_Shop", "BGM_Out_PictureBook",
            "BGM_Out_Ranking", "BGM_In_Tutorial", "BGM_In_ThemeMedama", "BGM_In_ThemeCarbonara",
            "BGM_In_ThemePrincess", "BGM_In_ThemeTKG", "BGM_In_Star", "BGM_In_Result_A", "BGM_In_Result_B",
            "ME_In_NewRecord", "PauseShortOut_Tkg", "ResumeFadeIn_Tkg",
            "SE_UI_Common", "SE_UI_Decision", "SE_UI_Cancel", "SE_UI_Beep", "SE_UI_EggPad", "SE_UI_Cursor",
            "SE_UI_Enable", "SE_In_CutIn_Start", "SE_In_UI_Finish", "SE_In_Item_01", "SE_In_Item_02",
            "SE_In_Item_03", "SE_In_Item_04", "SE_In_Player_Shoot", "SE_In_Player_ChargeStart",
            "SE_In_Player_ChargeStart_Short", "SE_In_Player_ChargeShoot", "SE_In_Player_Damage",
            "SE_In_Player_Guard", "SE_In_Player_Destroy", "SE_In_UI_Caution", "SE_In_CutIn_Heel",
            "SE_In_Ene_Zako_Destroy", "SE_In_Ene_Shoot", "SE_In_Ene_Damage", "SE_In_Ene_Boss_Destroy",
            "SE_In_Ene_Boss_Rush", "SE_In_Ene_Boss_Rush02", "SE_In_Ene_Boss_Rush03", "SE_In_Item_Appear",
            "SE_In_UI_BossAnime", "SE_In_UI_BossText", "SE_Out_ResultAnimation_01", "SE_Out_ResultAnimation_02",
            "SE_Out_ResultAnimation_03_01", "SE_Out_ResultAnimation_03_02", "SE_Out_ResultAnimation_04",
            "SE_Out_ScoreCount", "SE_Out_Focus", "SE_Out_EggAnime"};
        // Per-stage cues for stages 1–6: "BGM_In_Stage_00" + n, the others with three digits.
        for (const char* s : {"1", "2", "3", "4", "5", "6"}) {
            // Each stage adds four names; for stage 3 they are BGM_In_Stage_003, PauseFadeOut_003,
            // ResumeFadeIn_003 and PauseShortOut_003.
            names.push_back(std::string("BGM_In_Stage_00") + s);
            for (const char* prefix : {"PauseFadeOut_00", "ResumeFadeIn_00", "PauseShortOut_00"})
                names.push_back(std::string(prefix) + s);
        }
        return names;
    }
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test that does not scan the rest of the string.
    static bool startsWith(const std::string& s, const char* p) { return s.rfind(p, 0) == 0; }
    // Action cues count as music too, because the sheet files them under the BGM category even
    // though they make no sound.
    static bool isMusic(const std::string& name) {
        return startsWith(name, "BGM_") || startsWith(name, "ME_") || startsWith(name, "Pause") ||
               startsWith(name, "Resume");
    }
};

// The loop shows that nothing is missing and the equal sizes then rule out extras. This works only
// while the expected list has no duplicates, since a repeated name would make it too long.
TEST_F(GameCueSheetTest, HoldsEveryCueTheGamePlaysAndNothingElse) {
    const auto expected = expectedCues();
    for (const auto& name : expected) EXPECT_NE(sheet.find(name), nullptr) << name;
    EXPECT_EQ(sheet.names().size(), expected.size()) << "no cue the game never plays";
}

TEST_F(GameCueSheetTest, CategoriesLoopsAndSoundsFollowTheNames) {
    for (const auto& [name, cue] : sheet.cues()) {
        EXPECT_EQ(cue.category, isMusic(name) ? "BGM" : "SE") << name;
        // Action cues have no sound, loop or length, so the remaining checks do not apply to them.
        if (cue.isAction()) continue;
        EXPECT_EQ(cue.sound, name) << "the sound generator makes one sound per cue, named like it";
        EXPECT_EQ(cue.loop, startsWith(name, "BGM_")) << name << ": music loops, jingles and effects do not";
        // Limits in seconds, both ends included. A jingle with the ME_ prefix has the BGM category
        // but must not loop, so the prefix and not the category decides here.
        const auto [shortest, longest] = startsWith(name, "BGM_") ? std::pair{16.0f, 32.0f}
                                         : startsWith(name, "ME_") ? std::pair{2.0f, 6.0f}
                                                                   : std::pair{0.1f, 2.0f};
        EXPECT_GE(cue.length, shortest) << name;
        EXPECT_LE(cue.length, longest) << name;
    }
}

// Compares whole target lists, order included. For stage 2 the list must be the stage music
// followed by BGM_In_ThemeCarbonara, while stages 4 to 6 name the stage music alone.
TEST_F(GameCueSheetTest, PauseAndResumeCuesNameTheMusicOfTheirStage) {
    const char* bosses[] = {"BGM_In_ThemeMedama", "BGM_In_ThemeCarbonara", "BGM_In_ThemePrincess"};
    for (int n = 1; n <= 6; ++n) {
        const std::string stage = "BGM_In_Stage_00" + std::to_string(n);
        const std::string digits = "00" + std::to_string(n);
        for (const auto& [prefix, action] : {std::pair{"PauseFadeOut_", engine::CueAction::Pause},
                                             std::pair{"PauseShortOut_", engine::CueAction::Pause},
                                             std::pair{"ResumeFadeIn_", engine::CueAction::Resume}}) {
            const engine::Cue* cue = sheet.find(prefix + digits);
            ASSERT_NE(cue, nullptr) << prefix << digits;
            EXPECT_EQ(cue->action, action) << cue->name;
            std::vector<std::string> targets = {stage};
            if (n <= 3) targets.push_back(bosses[n - 1]);  // the boss music takes the stage music's place
            EXPECT_EQ(cue->targets, targets) << cue->name;
        }
        // Both lookups were asserted non-null in the loop above, which leaves the test on a
        // failure, so they can be dereferenced here.
        EXPECT_LT(sheet.find("PauseShortOut_" + digits)->fade, sheet.find("PauseFadeOut_" + digits)->fade)
            << "the short-out is the quicker silence";
    }
    EXPECT_THAT(sheet.find("PauseShortOut_Tkg")->targets, ElementsAre("BGM_In_ThemeTKG"));
    EXPECT_EQ(sheet.find("PauseShortOut_Tkg")->action, engine::CueAction::Pause);
    EXPECT_THAT(sheet.find("ResumeFadeIn_Tkg")->targets, ElementsAre("BGM_In_ThemeTKG"));
    EXPECT_EQ(sheet.find("ResumeFadeIn_Tkg")->action, engine::CueAction::Resume);
}

// Plays a hand-over with the real sheet, which also bounds its fades: the short-outs must be
// finished within 1 s and the resumes within 2 s for the levels to match. The star music is named
// by none of these cues and plays on throughout.
TEST_F(GameCueSheetTest, StarHandsTheMusicOverAndBack) {
    RecordingAudio audio(sheet);
    const CuePlayerId bgm = audio.createPlayer("AudioBgmManager");
    auto seconds = [&](double s) {
        // Adding 0.5 before the cast rounds to the nearest frame, so a product just below a whole
        // number does not lose one. One second gives 60 updates.
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5); ++i) audio.update(kFrame);
    };
    const CueHandle stage = audio.play(bgm, "BGM_In_Stage_001");
    const CueHandle dj = audio.play(bgm, "BGM_In_ThemeTKG");
    audio.play(bgm, "BGM_In_Star");
    audio.play(bgm, "PauseShortOut_001");
    audio.play(bgm, "PauseShortOut_Tkg");
    seconds(1);
    EXPECT_TRUE(audio.isPaused(stage));
    EXPECT_TRUE(audio.isPaused(dj));
    EXPECT_FLOAT_EQ(audio.level(stage), 0);

    // The boss arrives during the star: its music is held through its handle.
    const CueHandle boss = audio.play(bgm, "BGM_In_ThemeMedama");
    // PauseShortOut_001 names this music too, but it was played before the music started and acts
    // only on what was playing then. Hence the pause through the handle. ResumeFadeIn_001 names
    // both pieces and later releases them together.
    audio.pause(boss);
    audio.play(bgm, "ResumeFadeIn_Tkg");
    seconds(2);
    EXPECT_FALSE(audio.isPaused(dj));
    EXPECT_FLOAT_EQ(audio.level(dj), 1);
    EXPECT_TRUE(audio.isPaused(boss)) << "the DJ's resume leaves the stage's music alone";
    audio.play(bgm, "ResumeFadeIn_001");
    seconds(2);
    EXPECT_FALSE(audio.isPaused(boss));
    EXPECT_FALSE(audio.isPaused(stage));
    EXPECT_EQ(audio.status(boss), CueStatus::Playing);
}

// Runs 120 frames, or 2 s, the longest an effect may last according to the category test, so the
// cue's events have time to arrive.
TEST_F(GameCueSheetTest, CutInEventsCarryANumberInTheFifthField) {
    RecordingAudio audio(sheet);
    const CuePlayerId se = audio.createPlayer("AudioSeManager");
    std::vector<std::string> events;
    audio.setSequenceEventCallback([&](const std::string& e) { events.push_back(e); }, "\t");
    audio.play(se, "SE_In_CutIn_Start");
    for (int i = 0; i < 120; ++i) audio.update(kFrame);
    ASSERT_FALSE(events.empty());
    for (const auto& e : events) {
        std::vector<std::string> fields;
        std::stringstream in(e);
        for (std::string f; std::getline(in, f, '\t');) fields.push_back(f);
        // Guards the index below. std::getline yields no last field when the text after the final
        // tab is empty, so an event without a value gives four fields and stops here.
        ASSERT_GE(fields.size(), 5u) << e;
        std::size_t used = 0;
        EXPECT_NO_THROW(std::stod(fields[4], &used)) << e;
        // std::stod stops at the first character that does not fit, so "2.5x" would parse with 3
        // of its 4 characters used. Comparing the count demands that the whole field is a number.
        EXPECT_EQ(used, fields[4].size()) << e;
    }
}

}  // namespace
