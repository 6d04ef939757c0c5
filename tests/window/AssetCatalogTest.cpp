/*
 * Writes small catalogs into the test folder, loads them and checks which entries are kept, where
 * their files resolve to, and that an unusable catalog ends up empty and logged.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/engine/Log.hpp"
#include "platform/sdl/AssetCatalog.hpp"
#include "window/TestFolder.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AssetCatalog;

fs::path folderWith(const std::string& name, const std::string& catalogText) {
    const fs::path dir = window_tests::testFolder() / name;
    fs::create_directories(dir);
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the caller loads the folder.
    std::ofstream(dir / "catalog.json") << catalogText;
    return dir;
}

TEST(AssetCatalog, ReadsSpritesAndSoundsInsideItsFolder) {
    // Three sprites must be dropped: "outside" climbs out of the folder, "absolute" ignores it and
    // "sizeless" has no width or height. "egg" shows that a slice is optional.
    const fs::path dir = folderWith("good", R"({"sprites": {
        "ui/frame": {"file": "sprites/ui/frame.png", "width": 64, "height": 32, "slice": [8, 4, 8, 4]},
        "egg": {"file": "sprites/egg.png", "width": 10, "height": 12},
        "outside": {"file": "../../etc/passwd", "width": 1, "height": 1},
        "absolute": {"file": "/etc/passwd", "width": 1, "height": 1},
        "sizeless": {"file": "sprites/x.png"}},
      "sounds": {"SE_A": {"file": "sounds/SE_A.wav"}, "SE_Bad": {"file": "../x.wav"}}})");
    const AssetCatalog c = AssetCatalog::load(dir);
    EXPECT_EQ(c.spriteNames(), (std::set<std::string>{"egg", "ui/frame"}));
    const auto* frame = c.sprite("ui/frame");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->file, dir / "sprites/ui/frame.png");
    EXPECT_EQ(frame->width, 64);
    ASSERT_TRUE(frame->slice.has_value());
    EXPECT_EQ((*frame->slice)[1], 4);
    EXPECT_FALSE(c.sprite("egg")->slice.has_value());
    EXPECT_EQ(c.soundFile("SE_A"), dir / "sounds/SE_A.wav");
    // A sound the catalog lacks (or names badly) is looked for in its usual place.
    EXPECT_EQ(c.soundFile("SE_Bad"), dir / "sounds/SE_Bad.wav");
}

TEST(AssetCatalog, MissingOrBrokenCatalogIsLoggedAndEmpty) {
    // The log is shared by the whole process, so lines from earlier tests would otherwise count
    // towards the total below.
    engine::Log::clear();
    EXPECT_TRUE(AssetCatalog::load("/nonexistent/assets").spriteNames().empty());
    // This text breaks off and cannot be parsed, whereas the "[]" below is valid JSON but not an
    // object.
    EXPECT_TRUE(AssetCatalog::load(folderWith("broken", "{\"sprites\": ")).spriteNames().empty());
    EXPECT_TRUE(AssetCatalog::load(folderWith("array", "[]")).spriteNames().empty());
    EXPECT_GE(engine::Log::lines().size(), 3u);
}

}  // namespace
