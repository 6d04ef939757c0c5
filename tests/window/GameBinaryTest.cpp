#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "window/TestFolder.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path kSource = POKOTAMA_SOURCE_DIR;
const fs::path kBinary = POKOTAMA_BINARY_DIR;

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// The game binary under a virtual X server of the reference size, with SDL's dummy audio, saving
// what the scene shows after `frames` frames. Returns the exit status. The X and D-Bus client
// libraries that SDL loads and unloads leave allocations the leak checker cannot place, so it is
// off for the child; the in-process tests here check the window code's own memory.
int runGame(const std::string& scene, int frames, const fs::path& png, const fs::path& log, const std::string& flags = "") {
    const fs::path data = png.parent_path() / "data";
    // Tests run side by side: each starts its search for a free display at its own number, so
    // two xvfb-run calls do not race for the same one.
    const std::string display = std::to_string(100 + getpid() % 4000);
    const std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + display +
                            " -s '-screen 0 1920x1080x24' " + quoted(POKOTAMA_GAME_BINARY) +
                            " --data " + quoted(data) + " --content " + quoted(kSource / "content") + " --assets " +
                            quoted(kBinary / "assets") + flags + " --scene " + scene + " --frames " + std::to_string(frames) +
                            " --screenshot " + quoted(png) + " >" + quoted(log) + " 2>&1";
    return std::system(cmd.c_str());
}

struct Rgb {
    int r, g, b;
};

// A decoded screenshot.
class Picture {
public:
    explicit Picture(const fs::path& file) {
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (raw) {
            surface_.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
            SDL_FreeSurface(raw);
        }
    }
    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    // x, y from the top-left corner.
    Rgb at(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
    // The reference screen has its origin bottom-left.
    Rgb atReference(int x, int y) const { return at(x, height() - 1 - y); }
    std::size_t distinctColours() const {
        std::set<Uint32> seen;
        for (int y = 0; y < height(); y += 4)
            for (int x = 0; x < width(); x += 4) {
                const Rgb c = at(x, y);
                seen.insert(static_cast<Uint32>(c.r << 16 | c.g << 8 | c.b));
            }
        return seen.size();
    }
    // Pixels within `tolerance` of a colour inside a box (top-left origin).
    int count(Rgb colour, int x0, int y0, int x1, int y1, int tolerance = 24) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += near(at(x, y), colour, tolerance);
        return n;
    }
    static bool near(Rgb a, Rgb b, int tolerance) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }

private:
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    std::unique_ptr<SDL_Surface, Free> surface_;
};

::testing::AssertionResult nearColour(Rgb got, Rgb want) {
    if (Picture::near(got, want, 12)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

TEST(GameBinary, DemoSceneShowsItsPartsWhereTheyBelong) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = window_tests::testFolder();
    const fs::path png = dir / "Demo.png", log = dir / "Demo.log";
    ASSERT_EQ(runGame("Demo", 30, png, log), 0) << "see " << log;
    const Picture pic(png);
    ASSERT_TRUE(pic.loaded()) << IMG_GetError();
    ASSERT_EQ(pic.width(), 1920);
    ASSERT_EQ(pic.height(), 1080);
    EXPECT_GT(pic.distinctColours(), 50u);

    // The camera's sky where nothing stands, bottom-left.
    EXPECT_TRUE(nearColour(pic.atReference(100, 100), {0x8F, 0xD3, 0xF4}));
    // The red button, 360 × 120 centred 140 above the bottom middle; beside its label.
    EXPECT_TRUE(nearColour(pic.atReference(960 - 160, 140 + 40), {0xE0, 0x40, 0x40}));
    // Its white label in the middle.
    EXPECT_GT(pic.count({255, 255, 255}, 860, 1080 - 200, 1060, 1080 - 80), 200);
    // The title's dark text and its orange rich-text part, in the band at the top.
    EXPECT_GT(pic.count({0x3A, 0x24, 0x14}, 160, 60, 1760, 180), 500);
    EXPECT_GT(pic.count({0xFF, 0x7A, 0x1A}, 160, 60, 1760, 180), 500);
    // The player's egg is drawn around its place (-2.6, -0.3) → reference (440, 480): no sky there.
    EXPECT_FALSE(Picture::near(pic.atReference(440, 480), {0x8F, 0xD3, 0xF4}, 12));
}

// The screens after and around a sortie, each after 1.5 s of its own: known parts at known places.
TEST(GameBinary, ScreensShowTheirPartsWhereTheyBelong) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    struct Spot {
        int x, y;  // reference place, origin bottom-left
        Rgb colour;
        const char* what;
    };
    const struct {
        const char* scene;
        std::vector<Spot> spots;
    } screens[] = {
        {"ResultScene", {{400, 350, {0xFF, 0xF3, 0xE1}, "the score board's paper"},
                         {1820, 880, {0x80, 0xC8, 0xFB}, "the stage's sky beside the figure"}}},
        {"ShopScene", {{960, 1010, {0xF5, 0x62, 0x67}, "the title ribbon"},
                       {490, 560, {0xFF, 0xF9, 0xEF}, "the first item's card"},
                       {1700, 900, {0xC6, 0xF0, 0xAF}, "the green video button"}}},
        {"RankingScene", {{1280, 500, {0xFF, 0xF6, 0xE4}, "the failure popup without an account"},
                          {960, 1010, {0x72, 0x6C, 0x76}, "the title ribbon under the dim layer"}}},
        {"PictureBookScene", {{960, 1010, {0xF5, 0x62, 0x67}, "the title ribbon"},
                              {1550, 900, {0xDB, 0xF2, 0xFF}, "the sky-blue page"},
                              {300, 620, {0x28, 0x1E, 0x37}, "the first enemy's locked silhouette"}}},
        {"TutorialScene", {{100, 1040, {0x2F, 0x4B, 0x6A}, "the bullet gauge in its full tint, under the dim"}}},
    };
    for (const auto& screen : screens) {
        SCOPED_TRACE(screen.scene);
        const fs::path dir = window_tests::testFolder();
        const fs::path png = dir / (std::string(screen.scene) + ".png"), log = dir / (std::string(screen.scene) + ".log");
        ASSERT_EQ(runGame(screen.scene, 90, png, log), 0) << "see " << log;
        const Picture pic(png);
        ASSERT_TRUE(pic.loaded()) << IMG_GetError();
        for (const Spot& spot : screen.spots) {
            const Rgb got = pic.atReference(spot.x, spot.y);
            EXPECT_TRUE(Picture::near(got, spot.colour, 24))
                << spot.what << ": got (" << got.r << ", " << got.g << ", " << got.b << ")";
        }
    }
}

// `--dev` puts the development overlay's red DEBUG button in the top right corner of a scene that
// has none of its own there; without it the corner keeps the scene's own picture.
TEST(GameBinary, DevShowsTheDebugButtonOverTheScene) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = window_tests::testFolder();
    for (const bool dev : {true, false}) {
        SCOPED_TRACE(dev ? "--dev" : "without --dev");
        const std::string name = dev ? "dev" : "plain";
        const fs::path png = dir / (name + ".png"), log = dir / (name + ".log");
        ASSERT_EQ(runGame("StageSelectScene", 60, png, log, dev ? " --dev" : ""), 0) << "see " << log;
        const Picture pic(png);
        ASSERT_TRUE(pic.loaded()) << IMG_GetError();
        // Beside the label of the 160 × 60 button centred 90 from the right, 40 from the top.
        const Rgb corner = pic.atReference(1920 - 150, 1080 - 40);
        EXPECT_EQ(corner.r > 150 && corner.g < 90 && corner.b < 90, dev)
            << "got (" << corner.r << ", " << corner.g << ", " << corner.b << ")";
    }
}

std::vector<std::string> sceneNames() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(kSource / "content" / "scenes"))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

class EveryScene : public testing::TestWithParam<std::string> {};

TEST_P(EveryScene, OpensAndShowsSomething) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const std::string scene = GetParam();
    const fs::path dir = window_tests::testFolder();
    const fs::path png = dir / (scene + ".png"), log = dir / (scene + ".log");
    ASSERT_EQ(runGame(scene, 90, png, log), 0) << "see " << log;
    const Picture pic(png);
    ASSERT_TRUE(pic.loaded()) << IMG_GetError();
    EXPECT_GT(pic.distinctColours(), 2u) << scene << " shows a blank screen";
}

bool havePlayTools() { return std::system("command -v Xvfb >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") == 0; }

// A new player's way in the real window, played with the mouse only: every screen's screenshot
// shows its own colours and texts where they belong (places in window pixels, 1280 × 720).
TEST(GameBinary, ANewPlayerPlaysWithTheMouseFromTheOpeningToTheBattle) {
    if (!havePlayTools()) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const fs::path dir = window_tests::testFolder() / "playthrough";
    const std::string cmd = quoted(kSource / "tests" / "window" / "playthrough.sh") + " " + quoted(fs::path(POKOTAMA_GAME_BINARY)) +
                            " " + quoted(kSource / "content") + " " + quoted(kBinary / "assets") + " " + quoted(dir) +
                            " >" + quoted(fs::path(dir.string() + ".log")) + " 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "see " << dir.string() + ".log";
    auto screen = [&](const char* name) {
        Picture p(dir / (std::string(name) + ".png"));
        EXPECT_TRUE(p.loaded()) << name;
        return p;
    };
    const Rgb white{255, 255, 255}, cream{255, 246, 228}, ribbon{237, 78, 88}, pink{253, 132, 180};
    {
        const Picture p = screen("opening");  // the first caption's white words on their band
        EXPECT_GT(p.count(white, 300, 615, 980, 690), 300);
    }
    {
        const Picture p = screen("registration");  // the panel, its red ribbon, the dimmed title
        EXPECT_TRUE(nearColour(p.at(640, 220), cream));
        EXPECT_TRUE(nearColour(p.at(640, 150), ribbon));
        EXPECT_EQ(p.count({120, 195, 249}, 0, 250, 200, 420), 0);  // no undimmed sky
    }
    {
        const Picture before = screen("registration"), typed = screen("name-typed");
        const Rgb ink{0x5C, 0x33, 0x1A};  // the typed name in the field
        EXPECT_GT(typed.count(ink, 400, 300, 880, 370, 40), before.count(ink, 400, 300, 880, 370, 40) + 150);
    }
    {
        const Picture p = screen("registered");  // the completion notice
        EXPECT_TRUE(nearColour(p.at(640, 300), cream));
    }
    {
        const Picture p = screen("bonus");  // the first-time bonus: its panel, ribbon, button and six "×2"
        EXPECT_TRUE(nearColour(p.at(640, 300), cream));
        EXPECT_TRUE(nearColour(p.at(640, 150), {248, 104, 108}));
        EXPECT_TRUE(nearColour(p.at(640, 520), pink));
        EXPECT_GT(p.count({242, 140, 13}, 340, 395, 940, 435, 40), 300);
    }
    {
        const Picture p = screen("title");  // the pink start button, the sky, no popup
        EXPECT_TRUE(nearColour(p.at(680, 487), pink));
        EXPECT_TRUE(nearColour(p.at(100, 100), {120, 195, 249}));
        EXPECT_GT(p.count(white, 560, 450, 800, 520), 400);  // its label
        EXPECT_TRUE(nearColour(p.at(1213, 60), {63, 142, 240})) << "the options gear";
    }
    {
        const Picture select = screen("stage-select"), options = screen("options");
        EXPECT_TRUE(nearColour(select.at(480, 45), {63, 142, 240})) << "the options gear";
        // Its popup: the ribbon and the status panel over the map.
        EXPECT_TRUE(nearColour(options.at(640, 60), {245, 96, 102}));
        EXPECT_TRUE(nearColour(options.at(300, 250), cream));
    }
    {
        const Picture chosen = screen("stage-chosen"), before = screen("stage-select");
        // The pointer over the first planet and the pink play button appear once it is chosen.
        EXPECT_GT(chosen.count({232, 64, 72}, 80, 105, 150, 185, 40), 200);
        EXPECT_EQ(before.count({232, 64, 72}, 80, 105, 150, 185, 40), 0);
        EXPECT_GT(chosen.count(pink, 1010, 560, 1280, 660, 30), 2000);
        EXPECT_EQ(before.count(pink, 1010, 560, 1280, 660, 30), 0);
    }
    {
        const Picture p = screen("item-select");
        EXPECT_TRUE(nearColour(p.at(300, 200), cream));
        EXPECT_TRUE(nearColour(p.at(560, 100), ribbon));
    }
    {
        // The bonus's items are held: the equipment item taken shows its red frame.
        const Picture chosen = screen("item-chosen"), before = screen("item-select");
        const Rgb frame{239, 0, 0};
        EXPECT_GT(chosen.count(frame, 580, 232, 700, 352, 30), 1500);
        EXPECT_EQ(before.count(frame, 580, 232, 700, 352, 30), 0);
    }
    {
        const Picture p = screen("short-anime");  // the stage caption on its band at the top
        EXPECT_GT(p.count(white, 320, 30, 960, 100), 300);
    }
    {
        const Picture p = screen("battle");  // the first stage's sky between the hearts and the score
        EXPECT_TRUE(nearColour(p.at(300, 40), {0x62, 0xB4, 0xF4}));
    }
}

INSTANTIATE_TEST_SUITE_P(Content, EveryScene, testing::ValuesIn(sceneNames()),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

}  // namespace
