#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "battle/BlowStickController.hpp"
#include "boot/GameSetup.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/World.hpp"
#include "platform/sdl/SdlGame.hpp"
#include "window/TestFolder.hpp"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

// The battle scene of the game's content in this process on SDL's dummy video driver, with a
// boss or a cut-in put in by `atStart` in the scene's second frame, as the window shows it after
// a number of frames.
class BossFightScreenTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        game::registerEverything();
        root = window_tests::testFolder();
    }

    void shoot(int frames, std::function<void(engine::World&)> atStart) {
        engine::SdlGame::Options o;
        o.dataDir = root / "data";
        o.contentDir = fs::path(POKOTAMA_SOURCE_DIR) / "content";
        o.assetsDir = fs::path(POKOTAMA_BINARY_DIR) / "assets";
        o.scene = "InGameScene";
        o.screenshot = root / "boss.png";
        o.frames = frames;
        engine::SdlGame g(o);
        engine::World& w = g.world();
        w.post([&w, atStart] { w.post([&w, atStart] { atStart(w); }); });
        ASSERT_EQ(g.run(), 0);
        if (const char* keep = std::getenv("POKOTAMA_KEEP_SHOTS"))
            fs::copy_file(o.screenshot,
                          fs::path(keep) / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"),
                          fs::copy_options::overwrite_existing);
        SDL_Surface* raw = IMG_Load(o.screenshot.c_str());
        ASSERT_NE(raw, nullptr);
        picture.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(raw);
        timeScale = w.time().timeScale();
    }
    // A point given on the 1920 × 1080 reference screen, from its top-left corner.
    Rgb at(int x, int y) const {
        const int px = x * picture->w / 1920, py = y * picture->h / 1080;
        const auto* p = static_cast<const Uint8*>(picture->pixels) + py * picture->pitch + px * 4;
        return {p[0], p[1], p[2]};
    }
    // Reference-screen pixels in a box (every other one) for which `test` holds.
    int countIn(int x0, int y0, int x1, int y1, const std::function<bool(Rgb)>& test) const {
        int n = 0;
        for (int y = y0; y < y1; y += 2)
            for (int x = x0; x < x1; x += 2) n += test(at(x, y));
        return n;
    }

    struct Free {
        void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
    };
    fs::path root;
    std::unique_ptr<SDL_Surface, Free> picture;
    float timeScale = -1;
};

void placeMedamaya(engine::World& w) { w.instantiate("bosses/Ene101_Medamaya", {7.5f, 0, 0}); }
// The same boss past its entry, choosing its first attack at its home.
void medamayaAtHome(engine::World& w) {
    w.instantiate("bosses/Ene101_Medamaya", {3.3f, 0, 0}).get<engine::Animator>()->play("Choose");
}

bool yolk(Rgb c) { return c.r > 200 && c.g > 110 && c.g < 200 && c.b < 80; }
bool warningYellow(Rgb c) { return c.r > 220 && c.g > 200 && c.b < 110; }
bool white(Rgb c) { return c.r > 225 && c.g > 225 && c.b > 225; }

TEST_F(BossFightScreenTest, TheWarningBandAnnouncesTheBossByName) {
    shoot(60, placeMedamaya);
    EXPECT_GT(countIn(760, 420, 1160, 520, warningYellow), 800) << "WARNING! in yellow across the middle";
    EXPECT_GT(countIn(800, 560, 1120, 650, white), 300) << "the boss's name being typed below it";
}

TEST_F(BossFightScreenTest, TheBossStandsOnTheRightWithTheBandGone) {
    shoot(30, medamayaAtHome);
    // Its home is (3.3, 0): 1620, 540 on the reference screen; the yolk fills most of its middle.
    EXPECT_GT(countIn(1500, 440, 1740, 640, yolk), 2000) << "the fried egg's yolk";
    EXPECT_EQ(countIn(760, 420, 1160, 520, warningYellow), 0) << "the band has folded away";
    EXPECT_EQ(timeScale, 1);
}

TEST_F(BossFightScreenTest, TheCutInFreezesTheBattleAndShowsTheCostumeOnItsBand) {
    shoot(40, [](engine::World& w) {
        auto& button = w.createObject("CutInButton").add<game::BlowStickController>();
        button._CutInEffect = {engine::TemplateRef{"cutin/CutIn_0"}};
        button.StartCutIn();
    });
    EXPECT_EQ(timeScale, 0) << "the battle stands while the cut-in plays";
    EXPECT_GT(countIn(860, 420, 1060, 660, white), 1500) << "the egg in the middle";
    EXPECT_GT(countIn(0, 300, 400, 780, [](Rgb c) { return c.r > 220 && c.g > 140 && c.b < 100; }), 12000)
        << "the orange band across the screen";
    const Rgb dimmed = at(100, 100);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 400) << "the battle dimmed behind it";
}

}  // namespace
