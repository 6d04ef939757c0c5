/*
 * Runs the game binary's capture mode as a child process and checks the atlas image it writes. One
 * test loads the finished picture and looks at the middle of each cell; the other gives settings
 * that must be refused and checks that the run fails and leaves no file behind. Both go through
 * capture, which builds the shell command, and both are skipped where xvfb-run is not installed.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "window/TestFolder.hpp"

namespace {

namespace fs = std::filesystem;

bool haveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

// The game binary capturing the egg transition's two-second "Default" state under a virtual X
// server; extra arguments follow. Returns the exit status.
int capture(const fs::path& out, const std::string& extra, const fs::path& log) {
    // Taking the display number from the process id keeps tests running side by side apart:
    // process 12345 starts at 4200 + 345 = 4545, and -a lets xvfb-run move on if that one is
    // taken.
    const std::string display = std::to_string(4200 + getpid() % 4000);
    // An inherited SDL_VIDEODRIVER is removed so that it cannot steer the child away from the
    // virtual X server. The extra arguments stay unquoted because the shell has to split them into
    // separate words.
    const std::string cmd = "env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -n " + display +
                            " -s '-screen 0 1920x1080x24' '" + POKOTAMA_GAME_BINARY + "' --content '" + POKOTAMA_SOURCE_DIR +
                            "/content' --assets '" + POKOTAMA_BINARY_DIR + "/assets' --capture ui/EggTransition --capture-state Default --capture-out '" +
                            out.string() + "' " + extra + " >'" + log.string() + "' 2>&1";
    return std::system(cmd.c_str());
}

// Expects a surface in RGBA32, where a pixel is four bytes in memory and alpha is the last. Rows
// are stepped by pitch, which is in bytes and may exceed width × 4.
std::uint8_t alphaAt(SDL_Surface* s, int x, int y) { return static_cast<std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3]; }

TEST(GameCapture, ThirtyFramesMakeASixBySixAtlasWithTheLastSixCellsClear) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = window_tests::testFolder();
    const fs::path out = dir / "atlas.png";
    // Two seconds at 15 frames a second: thirty frames, like one second at thirty.
    ASSERT_EQ(capture(out, "--capture-fps 15", dir / "log.txt"), 0);
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> raw(IMG_Load(out.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(raw) << IMG_GetError();
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> atlas(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0),
                                                                   SDL_FreeSurface);
    EXPECT_EQ(atlas->w, 600);
    EXPECT_EQ(atlas->h, 600);
    for (int cell = 0; cell < 36; ++cell) {
        // Cells run left to right, then down, and are sampled at their centre: cell 31 is column
        // 1, row 5, so the point is (150, 550), and it must be clear because only cells 0 to 29
        // hold frames.
        const int x = (cell % 6) * 100 + 50, y = (cell / 6) * 100 + 50;
        EXPECT_EQ(alphaAt(atlas.get(), x, y), cell < 30 ? 255 : 0) << "cell " << cell;
    }
}

TEST(GameCapture, NoFramesOrAGridTooSmallIsRefusedWithNothingWritten) {
    if (!haveXvfb()) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = window_tests::testFolder();
    const struct {
        const char* args;
        // The first case yields no frames at all; in the second, two seconds at 15 make thirty
        // frames, but a grid of 5 has only 25 cells.
        const char* name;
    } cases[] = {{"--capture-fps 0", "zero-frames"}, {"--capture-fps 15 --capture-grid 5", "grid-too-small"}};
    for (const auto& c : cases) {
        const fs::path out = dir / (std::string(c.name) + ".png");
        EXPECT_NE(capture(out, c.args, dir / (std::string(c.name) + ".log")), 0) << c.name;
        EXPECT_FALSE(fs::exists(out)) << c.name;
        EXPECT_FALSE(fs::exists(fs::path(out) += ".part")) << c.name;
    }
}

}  // namespace
