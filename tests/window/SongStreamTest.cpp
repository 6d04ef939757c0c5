/*
 * Checks streamed songs against the length in the asset catalog: a looped one restarts on the
 * exact sample, an unlooped one turns silent, and a file that is missing or holds no song gives no
 * stream. The first two tests look up a built song, open it and pull frames past its end in small
 * pieces. The built assets have to exist before they run.
 */
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/sdl/SongStream.hpp"
#include "window/TestFolder.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(POKOTAMA_BINARY_DIR) / "assets";

// A built song and its length in samples, from the catalog.
struct Song {
    fs::path file;
    // Counted per side, so it equals the number of stereo frames: the second round starts at out[2
    // * samples].
    std::size_t samples;
};

Song builtSong(const std::string& name) {
    std::ifstream in(kAssets / "catalog.json");
    const auto entry = nlohmann::json::parse(in)["sounds"][name];
    return {kAssets / entry["file"].get<std::string>(), entry["samples"].get<std::size_t>()};
}

// Stereo frames from the stream, as a mixer channel would ask for them.
std::vector<std::int16_t> frames(engine::SongStream& song, std::size_t count) {
    // The filler is nonzero so that samples left unwritten by fill would fail the silence check.
    std::vector<std::int16_t> out(count * 2, 1234);
    for (std::size_t at = 0; at < count; at += 1024) {
        const std::size_t n = std::min<std::size_t>(1024, count - at);
        // The size is in bytes, 4 per stereo frame: a full piece of 1024 frames asks for 4096.
        song.fill(out.data() + at * 2, static_cast<int>(n * 4));
    }
    return out;
}

}  // namespace

TEST(SongStream, PlaysTheSongOnBothSidesAndComesRoundSampleForSample) {
    const Song song = builtSong("BGM_In_Result_A");
    auto looping = engine::SongStream::open(song.file, true);
    ASSERT_TRUE(looping);
    const std::vector<std::int16_t> out = frames(*looping, song.samples + 3000);
    int loud = 0;
    for (std::size_t i = 0; i < song.samples; ++i) {
        ASSERT_EQ(out[2 * i], out[2 * i + 1]) << i;
        loud = std::max(loud, std::abs(static_cast<int>(out[2 * i])));
    }
    // Without a loud peak, a silent stream would pass both equality checks.
    EXPECT_GT(loud, 8000);
    for (std::size_t i = 0; i < 3000; ++i) ASSERT_EQ(out[2 * (song.samples + i)], out[2 * i]) << "frame " << i << " of the second time round";
}

TEST(SongStream, AnUnloopedSongFallsSilentAtItsEnd) {
    const Song song = builtSong("ME_In_NewRecord");
    auto once = engine::SongStream::open(song.file, false);
    ASSERT_TRUE(once);
    const std::vector<std::int16_t> out = frames(*once, song.samples + 2000);
    for (std::size_t i = song.samples; i < song.samples + 2000; ++i) ASSERT_EQ(out[2 * i], 0) << i;
}

TEST(SongStream, WhatIsNotAnOggSongDoesNotOpen) {
    const fs::path dir = window_tests::testFolder();
    std::ofstream(dir / "noise.ogg") << "not a song";
    EXPECT_FALSE(engine::SongStream::open(dir / "noise.ogg", true));
    EXPECT_FALSE(engine::SongStream::open(dir / "missing.ogg", true));
}
