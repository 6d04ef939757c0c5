#pragma once
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "boot/GameSetup.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/World.hpp"
#include "platform/sdl/SdlGame.hpp"
#include "window/TestFolder.hpp"

namespace window_tests {

struct Rgb {
    int r, g, b;
};

// A battle scene of the game's content (`scene`) in this process on SDL's dummy video driver, as
// the window shows it after a number of frames; `inFrameTwo` runs once the scene has started. The
// stage is the sortie record's.
// POKOTAMA_KEEP_SHOTS=DIR keeps each picture there under the test's name.
class BattleScreenshot : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        game::registerEverything();
        root = testFolder();
    }

    void shoot(int frames, std::function<void(engine::World&)> inFrameTwo = {}, bool loseFocus = false) {
        engine::SdlGame::Options o;
        o.dataDir = root / "data";
        o.contentDir = std::filesystem::path(POKOTAMA_SOURCE_DIR) / "content";
        o.assetsDir = std::filesystem::path(POKOTAMA_BINARY_DIR) / "assets";
        o.scene = scene;
        o.screenshot = root / "battle.png";
        o.frames = frames;
        engine::SdlGame g(o);
        engine::World& w = g.world();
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
        if (const char* keep = std::getenv("POKOTAMA_KEEP_SHOTS"))
            std::filesystem::copy_file(
                o.screenshot,
                std::filesystem::path(keep) / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".png"),
                std::filesystem::copy_options::overwrite_existing);
        SDL_Surface* raw = IMG_Load(o.screenshot.c_str());
        ASSERT_NE(raw, nullptr);
        picture.reset(SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0));
        SDL_FreeSurface(raw);
        timeScale = w.time().timeScale();
        if (const engine::Camera* camera = engine::Camera::findMain(w)) displacement = camera->effects.displacement;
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
    std::string scene = "InGameScene";
    std::filesystem::path root;
    std::unique_ptr<SDL_Surface, Free> picture;
    float timeScale = -1;
    float displacement = -1;  // the battle camera's ripple at the end
};

}  // namespace window_tests
