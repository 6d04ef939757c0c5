/*
 * Checks the pictures and sounds the build generated, read from the asset folder through the
 * catalogue. The suite loads the catalogue once, and the tests decode the files with their own
 * PNG, WAV and Ogg readers to compare sizes, lengths and formats with what the catalogue says.
 * Further tests look for names the game needs, measure whether scrolling layers and music loops
 * join smoothly, and match the audio cues to sounds. The last one renders a few recipes again and
 * compares the bytes with the built files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "assets/OggReader.hpp"
#include "assets/PngReader.hpp"
#include "assets/WavReader.hpp"
#include "tools/assetgen/ArtBook.hpp"
#include "tools/assetgen/AssetGenerator.hpp"
#include "tools/assetgen/PngEncoder.hpp"
#include "tools/assetgen/SoundBook.hpp"

using assetgen::ArtBook;
using assetgen::AssetGenerator;
using assetgen::Image;
using assetgen::PngEncoder;
using assetgen::SoundBook;
using assetgen_testing::OggReader;
using assetgen_testing::PngReader;
using assetgen_testing::WavReader;
using Json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

std::vector<std::uint8_t> bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // A missing file yields an empty vector, which the PNG reader rejects with an exception and
    // which fails a comparison with real bytes.
    std::vector<std::uint8_t> bytes(fs::exists(path) ? fs::file_size(path) : 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

// Songs are Ogg Vorbis, effects WAV.
bool isSong(const std::string& name) { return name.rfind("BGM_", 0) == 0 || name.rfind("ME_", 0) == 0; }

WavReader::Sound soundOf(const fs::path& path) {
    // Both readers return the same Sound type, so the callers need not care which format a file
    // has.
    return path.extension() == ".ogg" ? OggReader::decode(bytesOf(path)) : WavReader::decode(bytesOf(path));
}

Json jsonOf(const fs::path& path) {
    std::ifstream in(path);
    // The last two arguments make the parser throw on bad JSON and skip comments.
    return Json::parse(in, nullptr, true, true);
}

// Reads what the build made from the real recipes (the pokotama_assets target, which this test
// program depends on), so the checks cover exactly the files the game loads.
class GeneratedAssets : public testing::Test {
protected:
    // Runs once for the suite, and the tests share the result. The catalogue is not const, so
    // indexing it with an unknown key would add a null entry that later tests see; contains()
    // looks without adding.
    static void SetUpTestSuite() { catalog_ = jsonOf(out_ / "catalog.json"); }

    static inline const fs::path out_ = POKOTAMA_ASSET_DIR;
    static inline Json catalog_;
};

}  // namespace

TEST_F(GeneratedAssets, EverySpriteIsAReadablePngOfItsCatalogueSize) {
    // Without a lower bound an empty catalogue would pass, as the loop would have nothing to
    // check.
    ASSERT_GT(catalog_["sprites"].size(), 100u);
    EXPECT_EQ(catalog_["pixelsPerUnit"], 100);
    for (auto& [name, entry] : catalog_["sprites"].items()) {
        SCOPED_TRACE(name);
        const PngReader::Picture picture = PngReader::decode(bytesOf(out_ / entry["file"].get<std::string>()));
        EXPECT_EQ(picture.width, entry["width"].get<int>());
        EXPECT_EQ(picture.height, entry["height"].get<int>());
        EXPECT_EQ(entry["pixelsPerUnit"], 100);
        bool visible = false;
        // Alpha is the fourth byte of each pixel, so the scan starts at 3 and steps by 4, stopping
        // at the first pixel that is not fully transparent.
        for (size_t i = 3; i < picture.rgba.size() && !visible; i += 4) visible = picture.rgba[i] > 0;
        EXPECT_TRUE(visible) << "blank picture";
    }
}

TEST_F(GeneratedAssets, ThePicturesTheGameNamesAreThere) {
    std::vector<std::string> names = {"ui/white", "ui/heart_full", "ui/heart_empty", "ui/gauge_frame", "ui/gauge_fill",
                                      "ui/button", "ui/button_round", "ui/button_small", "ui/panel", "ui/joystick_base",
                                      "ui/joystick_knob", "ui/title_logo", "bullets/player_normal", "bullets/player_charge",
                                      "bullets/enemy_01", "bullets/enemy_02", "gimmicks/meteor", "gimmicks/shell_open",
                                      "gimmicks/shell_closed", "gimmicks/cactus_flower", "bosses/Ene101_Medamaya",
                                      "bosses/Ene102_Princess", "bosses/Ene103_Carbonara", "bosses/Ene201_Omrius",
                                      "enemies/Ene301_DjTKG", "items/ShootingStar", "items/Shield", "items/Recovery",
                                      "items/Duvivozar"};
    for (int i = 0; i < 8; ++i) names.push_back("player/costume_" + std::to_string(i));
    for (int i = 1; i <= 6; ++i) names.push_back("icons/item_" + std::to_string(i));
    for (const char* e : {"Ene001_Yudetama", "Ene002_Tamagoya", "Ene003_Nitamago", "Ene004_MrSushi", "Ene005_Yudetama",
                          "Ene006_Tamagoya", "Ene007_Nitamago", "Ene008_MrSushi", "Ene009_Yudetama", "Ene010_Tamagoya",
                          "Ene011_Nitamago", "Ene012_MrSushi"})
        names.push_back(std::string("enemies/") + e);
    for (int s = 1; s <= 3; ++s)
        for (const char* layer : {"sky", "far", "near"}) names.push_back("stages/stage" + std::to_string(s) + "_" + layer);
    for (const std::string& name : names) EXPECT_TRUE(catalog_["sprites"].contains(name)) << name;
    for (int s = 1; s <= 3; ++s)
        for (const char* layer : {"sky", "far", "near"})
            EXPECT_EQ(catalog_["sprites"]["stages/stage" + std::to_string(s) + "_" + layer].value("wrapX", false), true);
}

TEST_F(GeneratedAssets, NearLayersJoinWithoutASeam) {
    for (int s = 1; s <= 3; ++s) {
        SCOPED_TRACE(s);
        const PngReader::Picture p = PngReader::decode(bytesOf(out_ / ("sprites/stages/stage" + std::to_string(s) + "_near.png")));
        // Across the join the last column meets the first one: that step must look like the steps
        // between neighbouring columns inside (what an object crossing the join makes is usual too).
        auto columnStep = [&](int a, int b) {
            // Adds up, row by row, how far two columns differ. Each colour is multiplied by its
            // alpha first, so the hidden colour of a transparent pixel adds nothing: 200 at alpha
            // 0 counts as 0. Dividing by 255 brings the product back to the 0 to 255 range, the
            // same scale as the alpha difference added after it.
            long sum = 0;
            for (int y = 0; y < p.height; ++y) {
                const std::uint8_t* l = &p.rgba[(static_cast<size_t>(y) * p.width + a) * 4];
                const std::uint8_t* r = &p.rgba[(static_cast<size_t>(y) * p.width + b) * 4];
                for (int k = 0; k < 3; ++k) sum += std::abs(l[k] * l[3] - r[k] * r[3]) / 255;
                sum += std::abs(l[3] - r[3]);
            }
            return sum;
        };
        std::vector<long> inside;
        for (int x = 0; x + 1 < p.width; ++x) inside.push_back(columnStep(x, x + 1));
        // Takes the 99th percentile and not the maximum, so one hard edge inside the picture does
        // not loosen the limit. For 1000 columns there are 999 steps, and index 989 is used.
        const auto usual = inside.begin() + static_cast<long>(inside.size() * 99 / 100);
        // Puts the value that full sorting would place at this position there, without sorting the
        // rest. The iterator stays valid because elements move but the vector does not grow.
        std::nth_element(inside.begin(), usual, inside.end());
        EXPECT_LE(columnStep(p.width - 1, 0), *usual);
    }
}

TEST_F(GeneratedAssets, EverySoundIsReadableAtItsCatalogueLength) {
    ASSERT_GT(catalog_["sounds"].size(), 50u);
    for (auto& [name, entry] : catalog_["sounds"].items()) {
        SCOPED_TRACE(name);
        const fs::path file = entry["file"].get<std::string>();
        EXPECT_EQ(file.extension(), isSong(name) ? ".ogg" : ".wav");
        const WavReader::Sound sound = soundOf(out_ / file);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_EQ(sound.sampleRate, 44100);
        EXPECT_EQ(sound.bitsPerSample, 16);
        EXPECT_EQ(sound.samples.size(), entry["samples"].get<size_t>());
        // Leaves room for seconds rounded to milliseconds, which can be off by up to 0.0005.
        EXPECT_NEAR(entry["seconds"].get<double>(), static_cast<double>(sound.samples.size()) / 44100.0, 0.0006);
        // Music loops; jingles ("ME_") and effects play once.
        EXPECT_EQ(entry["loop"].get<bool>(), name.rfind("BGM_", 0) == 0);
        // The comparison takes int, so the absolute value of -32768 is 32768 and does not overflow
        // 16 bits.
        const auto loudest = std::max_element(sound.samples.begin(), sound.samples.end(), [](int a, int b) { return std::abs(a) < std::abs(b); });
        // About a quarter of full scale, which is 32767.
        EXPECT_GT(std::abs(*loudest), 8000) << "too quiet";
        if (name.rfind("SE_", 0) == 0) {
            EXPECT_LT(sound.samples.size(), 44100u * 3) << "effects are short";
        }
    }
}

TEST_F(GeneratedAssets, MusicLoopsJoinWithoutAClick) {
    for (auto& [name, entry] : catalog_["sounds"].items()) {
        if (!entry["loop"].get<bool>()) continue;
        SCOPED_TRACE(name);
        const std::vector<std::int16_t> s = soundOf(out_ / entry["file"].get<std::string>()).samples;
        std::vector<int> steps(s.size() - 1);
        for (size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::abs(s[i] - s[i - 1]);
        // "Typical": the step that 99 % of the steps inside the loop stay under.
        const auto typical = steps.begin() + static_cast<long>(steps.size() * 99 / 100);
        std::nth_element(steps.begin(), typical, steps.end());
        // When the loop repeats, the first sample follows the last one, so the jump between them
        // is heard like any other step. A jump larger than the typical step would be a click.
        EXPECT_LE(std::abs(s.front() - s.back()), *typical);
        // 44100 samples per second for 8 seconds, which is four bars of four beats at tempo 120.
        EXPECT_GE(s.size(), 44100u * 8) << "a loop of at least a few bars";
    }
}

TEST_F(GeneratedAssets, EveryCueThatPlaysASoundHasOne) {
    const Json cues = jsonOf(POKOTAMA_SOURCE_DIR "/content/audio/cues.json")["cues"];
    int sounds = 0;
    for (auto& [cue, entry] : cues.items()) {
        // A cue may do without a sound; such cues are skipped and not counted.
        if (!entry.contains("sound")) continue;
        ++sounds;
        const std::string sound = entry["sound"].get<std::string>();
        EXPECT_TRUE(catalog_["sounds"].contains(sound)) << cue << " plays " << sound;
        // Looks before indexing, so that a missing sound is reported above and not added to the
        // shared catalogue as null. A cue that states "loop" must agree with the catalogue.
        if (catalog_["sounds"].contains(sound) && entry.contains("loop")) {
            EXPECT_EQ(catalog_["sounds"][sound]["loop"], entry["loop"]) << cue;
        }
    }
    // Guards against a cue file whose entries no longer carry "sound", where the loop would check
    // nothing.
    EXPECT_GT(sounds, 50);
}

// Compares encoded bytes, so the encoders must be repeatable as well as the rendering: a time
// stamp or a random Ogg stream number would fail here.
TEST_F(GeneratedAssets, RenderingAgainGivesTheSameBytes) {
    const ArtBook art = ArtBook::load(POKOTAMA_SOURCE_DIR "/content/art");
    for (const char* name : {"player/costume_5", "stages/stage2_near", "ui/title_logo"}) {
        SCOPED_TRACE(name);
        const Image image = art.render(name);
        // The wrap flag goes into the pixel conversion as well, so it has to be the sprite's own
        // for the bytes to match.
        EXPECT_EQ(PngEncoder::encode(image.width(), image.height(), image.toRgba8(art.info(name).wrapX)),
                  bytesOf(out_ / catalog_["sprites"][name]["file"].get<std::string>()));
    }
    const SoundBook sounds = SoundBook::load(POKOTAMA_SOURCE_DIR "/content/sounds");
    for (const char* name : {"SE_In_Ene_Boss_Destroy", "BGM_In_ThemeTKG"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(AssetGenerator::encodeSound(sounds.render(name).samples(), sounds.isMusic(name)),
                  bytesOf(out_ / catalog_["sounds"][name]["file"].get<std::string>()));
    }
}
