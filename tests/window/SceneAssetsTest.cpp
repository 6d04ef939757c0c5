/*
 * Follows which sprite textures stay loaded as one scene replaces another. The fixture wires a
 * real window, sprites, text and renderer into a test world, and a keeper gets its turn after each
 * frame to let go of what the current scene no longer names. The test then reads the number of
 * loaded textures, so each scene's expected count depends on the scenes loaded before it.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "platform/sdl/AssetCatalog.hpp"
#include "platform/sdl/SceneAssets.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/sdl/SpriteTextures.hpp"
#include "platform/sdl/TextRenderer.hpp"
#include "support/TestWorld.hpp"

namespace {

namespace fs = std::filesystem;

// Scenes drawn into a window on SDL's dummy video driver with the real built sprites.
class SceneAssetsTest : public testing::Test {
protected:
    void SetUp() override {
        // Has to come before the window is made, because SDL reads the variable when its video
        // part starts; the 1 replaces a value already set.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        engine::SdlWindow::Options o;
        o.width = 480;
        o.height = 270;
        window = std::make_unique<engine::SdlWindow>(o);
        catalog = engine::AssetCatalog::load(fs::path(POKOTAMA_BINARY_DIR) / "assets");
        sprites = std::make_unique<engine::SpriteTextures>(window->renderer(), catalog);
        texts = std::make_unique<engine::TextRenderer>(window->renderer(), engine::TextRenderer::findFont({}));
        renderer = std::make_unique<engine::SdlRenderer>(*window, *sprites, *texts, nullptr);
        t.world.setRenderer(renderer.get());
        keeper = std::make_unique<engine::SceneAssets>(t.content, *sprites, nullptr);
    }
    void TearDown() override {
        // The world outlives these objects, so it must forget the renderer before that is
        // destroyed. The rest goes in reverse order of creation, with the window last, because
        // textures belong to the window's SDL renderer.
        t.world.setRenderer(nullptr);
        renderer.reset();
        texts.reset();
        sprites.reset();
        window.reset();
    }
    // Tests step through this and not through t.frames(), which would run the frame without giving
    // the keeper its turn.
    void frame() {
        t.frames(1);
        keeper->afterFrame();
    }
    // Name and sprite are pasted into the JSON as they are, so neither may contain a quote or a
    // backslash.
    static std::string shown(const std::string& name, const std::string& sprite, bool active = true) {
        return R"({"name": ")" + name + R"(", "active": )" + (active ? "true" : "false") +
               R"(, "components": [{"type": "SpriteRenderer", "sprite": "sprite:)" + sprite + R"("}]})";
    }

    testing_support::TestWorld t;
    std::unique_ptr<engine::SdlWindow> window;
    engine::AssetCatalog catalog;
    std::unique_ptr<engine::SpriteTextures> sprites;
    std::unique_ptr<engine::TextRenderer> texts;
    std::unique_ptr<engine::SdlRenderer> renderer;
    std::unique_ptr<engine::SceneAssets> keeper;
};

TEST_F(SceneAssetsTest, ASceneChangeLetsGoOfThePicturesTheNewSceneDoesNotUse) {
    t.scene("First", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "main": true}]}, )" +
                         shown("A", "player/costume_0") + ", " + shown("B", "player/costume_1") + ", " +
                         shown("C", "player/costume_2") + "]}");
    frame();
    EXPECT_EQ(sprites->loadedCount(), 3u);

    // The next scene shows B and names A on an object not yet shown; C is no longer used.
    t.scene("Second", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "main": true}]}, )" +
                          shown("B", "player/costume_1") + ", " + shown("A", "player/costume_0", false) + "]}");
    frame();
    EXPECT_EQ(sprites->loadedCount(), 2u) << "C let go; A kept for later, B shown";

    // Nothing goes while the scene stays; what comes back loads again.
    frame();
    // A is still inactive after another frame, so a picture that is named but not drawn must not
    // be dropped with time.
    EXPECT_EQ(sprites->loadedCount(), 2u);
    t.scene("Third", R"({"objects": [{"name": "Cam", "components": [{"type": "Camera", "main": true}]}, )" +
                         shown("C", "player/costume_2") + "]}");
    frame();
    // A and B go and C, let go one scene earlier, is loaded again: 2 - 2 + 1 = 1.
    EXPECT_EQ(sprites->loadedCount(), 1u);
    // The count does not say which picture is left; this shows that it is C's, and stops the test
    // before a null entry would be followed.
    ASSERT_NE(sprites->find("player/costume_2"), nullptr);
    EXPECT_NE(sprites->find("player/costume_2")->texture, nullptr);
}

}  // namespace
