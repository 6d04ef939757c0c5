/*
 * Runs the whole generator on a tiny content folder and inspects the output folder it leaves. The
 * fixture writes recipes for one sprite, one effect and one song; the tests then check the files
 * and the catalogue, a second run that has nothing to do, the removal of stale output, and a run
 * stopped by a bad recipe. Each test starts from a freshly written folder, so no output carries
 * over from one to the next.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tools/assetgen/AssetGenerator.hpp"
#include "tools/assetgen/RecipeError.hpp"

using assetgen::AssetGenerator;
using assetgen::RecipeError;
namespace fs = std::filesystem;

namespace {

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // generator reads it.
    std::ofstream(path) << text;
}

// A small content folder of its own per test process, so parallel test runs never share files.
class AssetGeneratorRun : public testing::Test {
protected:
    void SetUp() override {
        root_ = fs::path(testing::TempDir()) / ("pokotama_assetgen_" + std::to_string(getpid()));
        // Clears what an interrupted run with the same process id may have left behind.
        fs::remove_all(root_);
        write(root_ / "content/art/dot.json", R"({"colors": {"red": "#ff0000"},
            "sprites": [{"name": "fx/dot", "size": [8, 6], "pivot": [0.5, 1], "shapes": [{"circle": [4, 3, 3], "fill": "red"}]}]})");
        write(root_ / "content/sounds/presets.json", R"({"effects": {"blip": [{"wave": "square", "note": "A5", "length": 0.05}]},
            "instruments": {"tone": {"wave": "triangle"}}})");
        write(root_ / "content/sounds/ui.json", R"({"sounds": {"SE_Test": {"preset": "blip"}}})");
        write(root_ / "content/sounds/music/BGM_Test.json", R"({"tempo": 120, "instruments": {"tone": {"preset": "tone"}},
            "sections": {"A": {"chords": "C | G", "tracks": {"tone": {"chord": "R:4 5:4 8:8", "octave": 3}}}}, "order": ["A"]})");
    }
    void TearDown() override { fs::remove_all(root_); }

    fs::path root_;
};

}  // namespace

TEST_F(AssetGeneratorRun, WritesFilesAndCatalogueThenLeavesUnchangedFilesAlone) {
    const AssetGenerator generator(root_ / "content", root_ / "out");
    const AssetGenerator::Report first = generator.run(2);
    EXPECT_EQ(first.sprites, 1);
    EXPECT_EQ(first.sounds, 2);
    // One picture, two sounds and the catalogue make four files.
    EXPECT_EQ(first.written, 4);

    std::ifstream in(root_ / "out/catalog.json");
    const nlohmann::json catalog = nlohmann::json::parse(in);
    EXPECT_EQ(catalog["sprites"]["fx/dot"]["file"], "sprites/fx/dot.png");
    EXPECT_EQ(catalog["sprites"]["fx/dot"]["width"], 8);
    EXPECT_EQ(catalog["sprites"]["fx/dot"]["pivot"], nlohmann::json::array({0.5, 1.0}));
    EXPECT_EQ(catalog["sounds"]["BGM_Test"]["loop"], true);
    // Two bars of four beats at tempo 120: a beat lasts 0.5 s, which is 22050 samples at 44100 per
    // second. That makes 176400 samples, or 4.0 seconds.
    EXPECT_EQ(catalog["sounds"]["BGM_Test"]["samples"], 2 * 4 * 22050);
    EXPECT_EQ(catalog["sounds"]["BGM_Test"]["seconds"], 4.0);
    EXPECT_EQ(catalog["sounds"]["SE_Test"]["loop"], false);
    EXPECT_TRUE(fs::exists(root_ / "out/sounds/SE_Test.wav"));

    const auto stamp = fs::last_write_time(root_ / "out/sprites/fx/dot.png");
    // Nothing changed in the recipes, so not even the catalogue counts as written, and the picture
    // keeps its time stamp.
    EXPECT_EQ(generator.run(1).written, 0);
    EXPECT_EQ(fs::last_write_time(root_ / "out/sprites/fx/dot.png"), stamp);
}

TEST_F(AssetGeneratorRun, SongsAreOggEffectsWavAndFilesNoRecipeMakesAreRemoved) {
    // Same sound name as a current recipe but the wrong extension, so cleaning up has to compare
    // whole file names.
    write(root_ / "out/sounds/BGM_Test.wav", "an older build's song");
    write(root_ / "out/sprites/fx/gone.png", "a sprite no recipe has");
    write(root_ / "out/notes.txt", "not ours to judge");
    AssetGenerator(root_ / "content", root_ / "out").run(2);
    EXPECT_TRUE(fs::exists(root_ / "out/sounds/BGM_Test.ogg"));
    EXPECT_TRUE(fs::exists(root_ / "out/sounds/SE_Test.wav"));
    EXPECT_TRUE(fs::exists(root_ / "out/sprites/fx/dot.png"));
    EXPECT_FALSE(fs::exists(root_ / "out/sounds/BGM_Test.wav"));
    EXPECT_FALSE(fs::exists(root_ / "out/sprites/fx/gone.png"));
    EXPECT_TRUE(fs::exists(root_ / "out/notes.txt"));
}

TEST_F(AssetGeneratorRun, ABadRecipeStopsTheRunWithItsFileNamed) {
    // Replaces the good recipe from SetUp with one that names a preset presets.json does not have.
    write(root_ / "content/sounds/ui.json", R"({"sounds": {"SE_Test": {"preset": "missing"}}})");
    try {
        AssetGenerator(root_ / "content", root_ / "out").run(2);
        FAIL() << "no error";
    } catch (const RecipeError& e) {
        EXPECT_NE(std::string(e.what()).find("ui.json: sound \"SE_Test\": unknown effect preset \"missing\""), std::string::npos) << e.what();
    }
    // The output folder began empty, so a catalogue here would mean that the failed run had still
    // published one.
    EXPECT_FALSE(fs::exists(root_ / "out/catalog.json"));
}
