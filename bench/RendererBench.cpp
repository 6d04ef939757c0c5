// Drawing a battle-sized frame in a window: a few hundred sprites, plain and through each of the
// camera's screen passes. It runs on SDL's dummy video driver, whose software renderer does on the
// CPU what a graphics card does in the game's window, so the figures are an upper bound.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <string>

#include "platform/engine/Camera.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/EngineComponents.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/PostProcessVolume.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/World.hpp"
#include "platform/sdl/AssetCatalog.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/sdl/SpriteTextures.hpp"
#include "platform/sdl/TextRenderer.hpp"

namespace {

// The order matters: DrawFrame casts its second argument to a Pass and uses the same number as an
// index into its labels, so kBlur, which is 3, needs the fourth label.
enum Pass { kPlain, kRipple, kLens, kBlur, kOutlines };

// Window looks up the object Pixel by name and uses its Camera and PostProcessVolume without a
// null check, so the name and both components have to stay in this text.
std::string sceneOf(int sprites) {
    std::string objects = R"({"name": "Pixel", "components": [{"type": "Camera", "main": true}, {"type": "PostProcessVolume"}]},
        {"name": "Sky", "components": [{"type": "SpriteRenderer", "sprite": "sprite:stages/stage1_sky", "size": [9.6, 5.4], "sortingOrder": -30}]})";
    for (int i = 0; i < sprites; ++i) {
        // Twenty columns and eleven rows, then the grid starts over. Sprite 45 lands in column 5,
        // row 2, at (-2.15, -1.5); sprite 220 lies on sprite 0 again, so 300 sprites put 80 on top
        // of others.
        const float x = -4.5f + static_cast<float>(i % 20) * 0.47f, y = -2.5f + static_cast<float>(i / 20 % 11) * 0.5f;
        objects += R"(, {"name": "E)" + std::to_string(i) + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
                   R"(], "components": [{"type": "SpriteRenderer", "sprite": "sprite:enemies/Ene001_Yudetama", "size": [0.6, 0.6]}]})";
    }
    return R"({"objects": [)" + objects + "]}";
}

struct Window {
    // The driver is chosen inside the initializer because the window, as the first member, is
    // built before the constructor's body runs.
    engine::SdlWindow window{[] {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlWindow::Options o;
        o.width = 1920, o.height = 1080;
        return o;
    }()};
    // Members are built in this order and destroyed in reverse, so the window outlives the
    // textures, texts and renderer that use it.
    engine::AssetCatalog catalog = engine::AssetCatalog::load(POKOTAMA_BINARY_DIR "/assets");
    engine::SpriteTextures sprites{window.renderer(), catalog};
    engine::TextRenderer texts{window.renderer(), engine::TextRenderer::findFont({})};
    engine::SdlRenderer renderer{window, sprites, texts, nullptr};
    engine::World world;
    engine::ContentLibrary content;

    Window(int count, Pass pass) {
        engine::Log::setEnabled(false);
        engine::registerEngineComponents();
        content.install(world);
        content.addScene("Bench", sceneOf(count));
        world.loadSceneNow("Bench");
        world.setRenderer(&renderer);
        auto* camera = world.find("Pixel")->get<engine::Camera>();
        auto* volume = world.find("Pixel")->get<engine::PostProcessVolume>();
        if (pass == kRipple) camera->effects.displacement = 0.01f;
        if (pass == kLens) volume->depthOfField.focusDistance = 2.5f, volume->lensDistortion.intensity = -30;
        if (pass == kBlur) camera->effects.blur = {true, 2, 2};
        // Sky has a SpriteRenderer too and gets an outline with the rest.
        if (pass == kOutlines)
            for (const auto& o : world.objects())
                if (auto* s = o->get<engine::SpriteRenderer>()) s->material.setVector(engine::Material::kOutlineColor, {1, 1, 1, 1});
    }
};

void DrawFrame(benchmark::State& state) {
    Window w(static_cast<int>(state.range(0)), static_cast<Pass>(state.range(1)));
    // Window is built before the loop, so only the ticks are timed.
    for (auto _ : state) w.world.tick(1.0f / 60);
    state.SetLabel(std::array{"plain", "ripple", "lens and defocus", "blur 2 × 2", "outlined sprites"}[state.range(1)]);
}
BENCHMARK(DrawFrame)->ArgsProduct({{300}, {kPlain, kRipple, kLens, kBlur, kOutlines}})->Unit(benchmark::kMillisecond);

}  // namespace
