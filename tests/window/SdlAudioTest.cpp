/*
 * Checks cue playback through SDL_mixer without a sound card: status, channel volume, loading,
 * streaming, pausing and player controls. The fixture writes a tone, a catalog and a cue sheet
 * into a test folder, then builds the mixer over them. Tests play cues by name on an SE or a BGM
 * player and compare what the cue reports with what its output channel does. Cue time moves only
 * by the seconds handed to update, so lengths and fades are tested without waiting for them.
 */
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/engine/Log.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/sdl/AssetCatalog.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "window/TestFolder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::CueHandle;
using engine::CueStatus;

// Half a second of a quiet tone, 16-bit mono PCM.
void writeTone(const fs::path& file) {
    // 22050 samples at 44100 a second, which matches the 0.5 length the sheet gives the cues that
    // use this sound.
    const int rate = 44100, samples = rate / 2;
    std::vector<std::int16_t> pcm(samples);
    for (int i = 0; i < samples; ++i) pcm[i] = static_cast<std::int16_t>(3000 * std::sin(i * 2 * 3.14159 * 440 / rate));
    // The bytes go out in the machine's own order. WAV wants the low byte first, so this relies on
    // a little-endian machine.
    auto u32 = [](std::ofstream& o, std::uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [](std::ofstream& o, std::uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    std::ofstream o(file, std::ios::binary);
    const std::uint32_t bytes = samples * 2;
    // The comma operator runs the writes strictly left to right, which is the order of the header
    // fields: format 1 is PCM, then one channel, the rate, bytes per second, 2 bytes per frame and
    // 16 bits. The RIFF size is 36 header bytes plus the data: 36 + 44100 = 44136.
    o.write("RIFF", 4), u32(o, 36 + bytes), o.write("WAVEfmt ", 8), u32(o, 16), u16(o, 1), u16(o, 1), u32(o, rate),
        u32(o, rate * 2), u16(o, 2), u16(o, 16), o.write("data", 4), u32(o, bytes);
    o.write(reinterpret_cast<const char*>(pcm.data()), bytes);
}

// "Gone" has no catalog entry in any test, and "Song" gets one only in the streaming test. The
// last two cues carry no sound: they act on the cues they target, fading over 0.2 seconds.
constexpr const char* kSheet = R"({"cues": {
    "SE_Beep": {"category": "SE", "sound": "Beep", "length": 0.5},
    "BGM_Loop": {"category": "BGM", "sound": "Beep", "length": 0.5, "loop": true},
    "BGM_Song": {"category": "BGM", "sound": "Song", "length": 16, "loop": true},
    "SE_Gone": {"category": "SE", "sound": "Gone", "length": 0.3},
    "PauseLoop": {"category": "BGM", "action": "pause", "targets": ["BGM_Loop"], "fade": 0.2},
    "ResumeLoop": {"category": "BGM", "action": "resume", "targets": ["BGM_Loop"], "fade": 0.2}}})";

// The mixer on SDL's dummy audio driver, as on a machine without a sound card.
class SdlAudioTest : public testing::Test {
protected:
    // The driver must be chosen before the mixer opens its device. The log is emptied so that a
    // count of its lines covers this test only.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Log::clear();
        assets = window_tests::testFolder();
        fs::create_directories(assets / "sounds");
        writeTone(assets / "sounds" / "Beep.wav");
        // The temporary stream closes at the end of the statement, so the catalog is complete on
        // disk before the next line loads it.
        std::ofstream(assets / "catalog.json") << R"({"sprites": {}, "sounds": {"Beep": {"file": "sounds/Beep.wav"}}})";
        catalog = engine::AssetCatalog::load(assets);
        audio = std::make_unique<engine::SdlAudio>(engine::CueSheet::parse(kSheet, "cues.json"), catalog);
        // SDL_mixer stamps a pause with SDL's tick count, which reads 0 (not paused) in the first
        // millisecond after SDL starts; a game never pauses that early, a test might.
        SDL_Delay(2);
        se = audio->createPlayer("SE");
        bgm = audio->createPlayer("BGM");
    }
    // The mixer goes first, while the catalog it was built with still exists.
    void TearDown() override { audio.reset(); }
    // Channel volume on SDL_mixer's scale, where 128 is full; -1 when the cue no longer has a
    // channel.
    int volume(CueHandle h) const { return audio->output().channelVolume(h); }

    fs::path assets;
    engine::AssetCatalog catalog;
    std::unique_ptr<engine::SdlAudio> audio;
    engine::CuePlayerId se, bgm;
};

TEST_F(SdlAudioTest, CuePlaysOnAChannelForItsLengthAtItsCategoryVolume) {
    ASSERT_TRUE(audio->output().deviceOpen());
    const CueHandle h = audio->play(se, "SE_Beep");
    EXPECT_EQ(audio->status(h), CueStatus::Playing);
    EXPECT_EQ(volume(h), 128);
    audio->setCategoryVolume("SE", 0.5f);
    // The category's volume reaches a cue that is already sounding: 128 * 0.5 = 64.
    EXPECT_EQ(volume(h), 64);
    audio->update(0.3f);
    EXPECT_EQ(audio->status(h), CueStatus::Playing);
    // 0.3 + 0.3 passes the length of 0.5, so the cue is removed and gives its channel back in this
    // same update.
    audio->update(0.3f);
    EXPECT_EQ(audio->status(h), CueStatus::Removed);
    EXPECT_EQ(volume(h), -1);
    EXPECT_EQ(audio->output().voiceCount(), 0u);
}

TEST_F(SdlAudioTest, LettingGoKeepsWhatIsNamedOrPlayingAndReloadsTheRestWhenAsked) {
    const CueHandle effect = audio->play(se, "SE_Beep");
    EXPECT_EQ(audio->output().loadedCount(), 1u);
    // The list names cues to keep, not sounds. An empty list would free everything, were the
    // effect not still playing.
    audio->releaseExcept({});
    EXPECT_EQ(audio->output().loadedCount(), 1u) << "still sounding";
    audio->update(0.6f);
    EXPECT_EQ(audio->status(effect), CueStatus::Removed);
    // PauseLoop targets BGM_Loop, whose sound is Beep, so the keep list is followed through the
    // target to the sound.
    audio->releaseExcept({"PauseLoop"});
    EXPECT_EQ(audio->output().loadedCount(), 1u) << "an action cue keeps the sounds it acts on";
    // SE_Gone refers to another sound, so nothing holds Beep any more.
    audio->releaseExcept({"SE_Gone"});
    EXPECT_EQ(audio->output().loadedCount(), 0u);
    const CueHandle again = audio->play(se, "SE_Beep");
    EXPECT_EQ(audio->status(again), CueStatus::Playing);
    EXPECT_EQ(audio->output().voiceCount(), 1u) << "loaded again and heard";
    EXPECT_EQ(audio->output().loadedCount(), 1u);
}

TEST_F(SdlAudioTest, SongsPlayFromTheirFilesWithoutBeingHeldDecoded) {
    // The song comes from the build folder's assets; copy_file throws if it is missing there,
    // which fails the test.
    fs::copy_file(fs::path(POKOTAMA_BINARY_DIR) / "assets" / "sounds" / "BGM_In_Result_A.ogg", assets / "sounds" / "Song.ogg");
    std::ofstream(assets / "catalog.json") << R"({"sprites": {}, "sounds": {"Beep": {"file": "sounds/Beep.wav"},
        "Song": {"file": "sounds/Song.ogg"}}})";
    // The mixer is not rebuilt, so the test needs it to read this very catalog object and not a
    // copy made earlier.
    catalog = engine::AssetCatalog::load(assets);
    const CueHandle song = audio->play(bgm, "BGM_Song");
    EXPECT_EQ(audio->status(song), CueStatus::Playing);
    EXPECT_EQ(audio->output().voiceCount(), 1u);
    // A voice sounds while no decoded sound is held: the song is read from its file as it plays.
    EXPECT_EQ(audio->output().loadedCount(), 0u);
    audio->setCategoryVolume("BGM", 0.5f);
    EXPECT_EQ(volume(song), 64);
    SDL_Delay(50);  // the device pulls some of it
    // Stopping frees the voice at once, without an update, so the same song can be started again
    // straight away.
    audio->stopPlayer(bgm);
    EXPECT_EQ(audio->output().voiceCount(), 0u);
    const CueHandle again = audio->play(bgm, "BGM_Song");
    EXPECT_EQ(audio->output().voiceCount(), 1u) << "a stopped song starts again";
    EXPECT_EQ(audio->status(again), CueStatus::Playing);
}

TEST_F(SdlAudioTest, SeveralCuesAtOnceOnOnePlayer) {
    std::vector<CueHandle> hs;
    // The pool of channels has to grow while earlier cues keep theirs, or some of the 40 would
    // fall silent.
    for (int i = 0; i < 40; ++i) hs.push_back(audio->play(se, "SE_Beep"));  // more than the first channels
    EXPECT_EQ(audio->output().voiceCount(), 40u);
    for (CueHandle h : hs) EXPECT_EQ(audio->status(h), CueStatus::Playing);
    audio->stopPlayer(se);
    EXPECT_EQ(audio->output().voiceCount(), 0u);
}

TEST_F(SdlAudioTest, MissingSoundIsSilentButKeepsItsTimeAndIsLoggedOnce) {
    const CueHandle a = audio->play(se, "SE_Gone");
    const CueHandle b = audio->play(se, "SE_Gone");
    EXPECT_EQ(audio->status(a), CueStatus::Playing);
    EXPECT_EQ(audio->output().voiceCount(), 0u);
    // The missing sound still runs for the 0.3 seconds given in the sheet, so code waiting for the
    // cue's end is not stuck or hurried.
    audio->update(0.31f);
    EXPECT_EQ(audio->status(a), CueStatus::Removed);
    EXPECT_EQ(audio->status(b), CueStatus::Removed);
    int logged = 0;
    // Each matching line adds 1. Two failed plays must leave a single message.
    for (const auto& line : engine::Log::lines()) logged += line.find("\"Gone\" cannot be loaded") != std::string::npos;
    EXPECT_EQ(logged, 1);
}

TEST_F(SdlAudioTest, PauseAndResumeCuesHoldAndReleaseTheMusicTheyName) {
    const CueHandle music = audio->play(bgm, "BGM_Loop");
    audio->update(2.0f);  // loops past its length
    EXPECT_EQ(audio->status(music), CueStatus::Playing);
    // The action cue is played on the SE player yet works on music of the BGM player: it finds its
    // targets by cue name.
    audio->play(se, "PauseLoop");
    audio->update(0.1f);
    EXPECT_EQ(volume(music), 64);  // half-way through the fade
    // 0.1 + 0.15 passes the 0.2 fade, and only then is the channel really paused.
    audio->update(0.15f);
    EXPECT_TRUE(audio->isPaused(music));
    EXPECT_TRUE(audio->output().channelPaused(music));
    audio->play(se, "ResumeLoop");
    // On resuming, the channel runs again at once so that the fade in can be heard; the volume is
    // back to 128 after 0.2 seconds.
    EXPECT_FALSE(audio->output().channelPaused(music));
    audio->update(0.25f);
    EXPECT_FALSE(audio->isPaused(music));
    EXPECT_EQ(volume(music), 128);
}

TEST_F(SdlAudioTest, ControlValueDimsOnlyThatPlayersCues) {
    const CueHandle mine = audio->play(se, "SE_Beep");
    const CueHandle other = audio->play(bgm, "BGM_Loop");
    audio->setControl(se, "AisacControl_Se_CutIn", 0.75f);
    EXPECT_FLOAT_EQ(audio->control(se, "AisacControl_Se_CutIn"), 0.75f);
    // At 0.75 a quarter of the volume is left: 128 * 0.25 = 32. Music on the other player keeps
    // its 128.
    EXPECT_EQ(volume(mine), 32);
    EXPECT_EQ(volume(other), 128);
    EXPECT_EQ(volume(audio->play(se, "SE_Beep")), 32);  // later cues of the player too
    audio->setControl(se, "AisacControl_Se_CutIn", 0);
    EXPECT_EQ(volume(mine), 128);
}

}  // namespace
