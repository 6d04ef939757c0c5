/*
 * Runs the battle scene without a real display, saves a screenshot and judges the interface by the
 * colours at fixed points. Each test calls shoot() first, which plays the frames and fills the
 * picture and the time scale; at() and whiteIn() then read that picture in reference-screen
 * coordinates. Colours are compared with tolerances, so small changes in the art do not break a
 * test.
 */
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "battle/InGameUIManager.hpp"
#include "boot/GameSetup.hpp"
#include "platform/engine/World.hpp"
#include "platform/sdl/SdlGame.hpp"
#include "window/TestFolder.hpp"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// The battle scene of the game's content in this process on SDL's dummy video driver, as the
// window shows it after a number of frames; `inFrameTwo` runs once the scene has started.
class BattleScreenTest : public testing::Test {
protected:
    void SetUp() override {
        // The drivers have to be chosen before SDL starts its subsystems. The final 1 replaces a
        // value already set in the environment.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        game::registerEverything();
        root = window_tests::testFolder();
    }

    void shoot(int frames, std::function<void(engine::World&)> inFrameTwo = {}, bool loseFocus = false) {
        engine::SdlGame::Options o;
        o.dataDir = root / "data";
        o.contentDir = fs::path(POKOTAMA_SOURCE_DIR) / "content";
        o.assetsDir = fs::path(POKOTAMA_BINARY_DIR) / "assets";
        o.scene = "InGameScene";
        o.screenshot = root / "battle.png";
        o.frames = frames;
        engine::SdlGame g(o);
        engine::World& w = g.world();
        // Posted twice so that the action waits one round longer: the outer call only queues the
        // inner one, which then finds the scene started.
        if (inFrameTwo) w.post([&w, inFrameTwo] { w.post([&w, inFrameTwo] { inFrameTwo(w); }); });
        // Once the scene runs; the window reads the event at the start of the next frame.
        if (loseFocus)
            w.post([] {
                SDL_Event e{};
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                SDL_PushEvent(&e);
            });
        ASSERT_EQ(g.run(), 0);
        // If this variable names a folder, the screenshot is kept there under the test's name. It
        // is copied before the colour checks, so it is there for a failing test too.
        if (const char* keep = std::getenv("POKOTAMA_KEEP_SHOTS"))
            fs::copy_file(o.screenshot, fs::path(keep) / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"),
                          fs::copy_options::overwrite_existing);
        SDL_Surface* raw = IMG_Load(o.screenshot.c_str());
        ASSERT_NE(raw, nullptr);
        // RGBA32 puts the bytes in the order R, G, B, A on any machine, which at() relies on.
        picture.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
        // The conversion made a new surface, now owned by picture, so the loaded one has to be
        // freed separately.
        SDL_FreeSurface(raw);
        // Copied out now, because the game and its world are gone when this function returns.
        timeScale = w.time().timeScale();
    }
    // A point given on the 1920 × 1080 reference screen, from its top-left corner.
    Rgb at(int x, int y) const {
        // Scales to the picture's real size: in one 960 pixels wide, x = 480 becomes 240. x must
        // stay below 1920 and y below 1080.
        const int px = x * picture->w / 1920, py = y * picture->h / 1080;
        // Rows are pitch bytes apart, which can be more than width × 4.
        const auto* p = static_cast<const Uint8*>(picture->pixels) + py * picture->pitch + px * 4;
        return {p[0], p[1], p[2]};
    }

    // Reference-screen pixels in a box that are nearly white.
    int whiteIn(int x0, int y0, int x1, int y1) const {
        int n = 0;
        // Steps by 2 both ways, so a box of 380 × 70 gives 190 × 35 = 6650 samples; limits for the
        // count refer to samples.
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) {
                const Rgb c = at(x, y);
                n += c.r > 220 && c.g > 220 && c.b > 220;
            }
        return n;
    }

    // Surfaces belong to SDL and have to go back through SDL_FreeSurface, not delete.
    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    fs::path root;
    std::unique_ptr<SDL_Surface, Free> picture;
    // Negative until shoot() has finished, so it cannot pass for the 0 of a paused game.
    float timeScale = -1;
};

bool reddish(Rgb c) { return c.r > 180 && c.g < 140 && c.b < 160; }
bool near(Rgb a, Rgb b, int tolerance = 30) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

TEST_F(BattleScreenTest, TheInterfaceShowsHeartsScoreTimeGaugeAndPauseWhereAThumbExpectsThem) {
    shoot(60);
    // The hearts are 92 apart, at x = 84, 176 and 268; a fourth would be at 360.
    for (int heart = 0; heart < 3; ++heart) EXPECT_TRUE(reddish(at(84 + heart * 92, 66))) << "heart " << heart;
    EXPECT_FALSE(reddish(at(84 + 3 * 92, 66))) << "no fourth heart without the sauce";
    const Rgb pill = at(620, 40);
    EXPECT_LT(pill.r + pill.g + pill.b, 300) << "the score sits on a dark pill to read on any sky";
    EXPECT_GT(whiteIn(620, 60, 1000, 130), 300) << "the white score digits";
    // Subtracting from 1080 measures from the bottom edge, here y = 1012.
    EXPECT_TRUE(near(at(200, 1080 - 68), {114, 244, 255}, 40)) << "the full gauge in its light colour, bottom left";
    const Rgb pause = at(1920 - 102, 92);
    EXPECT_GT(pause.r + pause.g + pause.b, 400) << "the light pause button, top right";
}

TEST_F(BattleScreenTest, LosingTheWindowFocusOpensThePausePopup) {
    shoot(60, {}, true);
    // A time scale of 0 shows that the battle has stopped and not merely been covered.
    EXPECT_EQ(timeScale, 0);
    EXPECT_TRUE(near(at(960, 300), {255, 246, 228})) << "the popup's panel in the middle";
    EXPECT_TRUE(near(at(760, 645), {116, 208, 82}, 50)) << "the green resume button";
    EXPECT_LT(at(100, 540).g, 150) << "the battle dimmed behind it";
}

TEST_F(BattleScreenTest, TheGameOverPopupOffersTheContinue) {
    // Calls the manager directly instead of playing until defeat. It goes in as inFrameTwo because
    // UIManager can only be found once the scene exists.
    shoot(60, [](engine::World& w) { w.find("UIManager")->get<game::InGameUIManager>()->DestroyPlayer(); });
    EXPECT_EQ(timeScale, 0);
    EXPECT_TRUE(near(at(960, 300), {255, 246, 228})) << "the panel";
    EXPECT_TRUE(reddish(at(700, 230))) << "the red header";
    EXPECT_TRUE(near(at(720, 600), {255, 138, 184}, 60)) << "the pink continue button";
}

}  // namespace
