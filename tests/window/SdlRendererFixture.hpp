#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "platform/sdl/AssetCatalog.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlScreenCapture.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/sdl/SpriteTextures.hpp"
#include "platform/sdl/TextRenderer.hpp"
#include "support/TestWorld.hpp"
#include "window/TestFolder.hpp"

namespace window_tests {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

inline ::testing::AssertionResult near(Rgb got, Rgb want, int tolerance = 10) {
    if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance && std::abs(got.b - want.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                         << ", " << want.g << ", " << want.b << ")";
}

// The renderer drawing a frame of a small scene into a window on SDL's dummy video driver, with
// the real built sprites and the Japanese font, captured the way the share button captures it.
class SdlRendererTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlWindow::Options o;
        o.width = 1000;  // bars of 20 pixels left and right around a half-size screen
        o.height = 540;
        window = std::make_unique<engine::SdlWindow>(o);
        catalog = engine::AssetCatalog::load(fs::path(POKOTAMA_BINARY_DIR) / "assets");
        sprites = std::make_unique<engine::SpriteTextures>(window->renderer(), catalog);
        texts = std::make_unique<engine::TextRenderer>(window->renderer(), engine::TextRenderer::findFont({}));
        capture = std::make_unique<engine::SdlScreenCapture>([this](std::function<void()> fn) { t.world.post(std::move(fn)); });
        renderer = std::make_unique<engine::SdlRenderer>(*window, *sprites, *texts, capture.get());
        t.world.setRenderer(renderer.get());
    }
    void TearDown() override {
        t.world.setRenderer(nullptr);
        renderer.reset();
        capture.reset();
        texts.reset();
        sprites.reset();
        window.reset();
    }

    // Renders one frame and returns it as the capture saved it. POKOTAMA_KEEP_SHOTS=DIR keeps each
    // picture there under the test's name and its number.
    SDL_Surface* shoot() {
        const fs::path file = window_tests::testFolder() / "frame.png";
        bool saved = false;
        capture->capture(file, [&saved](bool ok) { saved = ok; });
        t.frames(2);  // drawn and saved in the first, reported in the second
        EXPECT_TRUE(saved);
        if (const char* keep = std::getenv("POKOTAMA_KEEP_SHOTS"))
            fs::copy_file(file,
                          fs::path(keep) / (std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
                                            std::to_string(++shots) + ".png"),
                          fs::copy_options::overwrite_existing);
        SDL_Surface* raw = IMG_Load(file.c_str());
        if (!raw) return nullptr;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        return rgba;
    }
    // A reference-screen point of the half-size capture.
    static Rgb at(SDL_Surface* s, float refX, float refY) {
        const int x = static_cast<int>(refX / 2), y = static_cast<int>((1080 - refY) / 2);
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

    testing_support::TestWorld t;
    std::unique_ptr<engine::SdlWindow> window;
    engine::AssetCatalog catalog;
    std::unique_ptr<engine::SpriteTextures> sprites;
    std::unique_ptr<engine::TextRenderer> texts;
    std::unique_ptr<engine::SdlScreenCapture> capture;
    std::unique_ptr<engine::SdlRenderer> renderer;
    int shots = 0;
};

}  // namespace window_tests
