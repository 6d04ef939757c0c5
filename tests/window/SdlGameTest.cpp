/*
 * Runs the whole game in this process on dummy drivers, to check what Escape does in a scene and
 * where the save file goes. The fixture writes a content folder with three scenes and a config
 * that ties Escape to a button or a direct call. A helper starts the game in one scene, sends
 * Escape and counts the particles of one effect, which stand for "the operation ran".
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <SDL.h>
#include <gtest/gtest.h>

#include "boot/GameSetup.hpp"
#include "platform/engine/ParticleEffect.hpp"
#include "platform/engine/World.hpp"
#include "platform/sdl/SdlGame.hpp"
#include "window/TestFolder.hpp"

namespace {

namespace fs = std::filesystem;

// The whole window game in this process on SDL's dummy video and audio drivers, on a content
// folder of its own: Escape does what the config says for the scene.
class SdlGameTest : public testing::Test {
protected:
    void SetUp() override {
        // The drivers are read when SDL starts, so they are set before a game is built.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        game::registerEverything();
        root = window_tests::testFolder();
        fs::create_directories(root / "content" / "scenes");
        fs::create_directories(root / "content" / "audio");
        std::ofstream(root / "content" / "audio" / "cues.json") << R"({"cues": {}})";
        // Open and Locked send Escape to the Pause button, while Direct calls the effect without
        // any button.
        std::ofstream(root / "content" / "config.json") << R"({"backButton": {
            "Open": {"button": "@Canvas/Pause"}, "Locked": {"button": "@Canvas/Pause"},
            "Direct": {"target": "@Boom", "call": "ParticleEffect.Play"}}})";
        // The scenes differ only in whether the button is interactable. Naming std::pair in the
        // first element fixes the type for the other two. Boom does not play by itself, so its 4
        // particles can only come from a call.
        for (const auto& [scene, interactable] : {std::pair{"Open", true}, {"Locked", false}, {"Direct", true}}) {
            std::ofstream(root / "content" / "scenes" / (std::string(scene) + ".json")) << R"({"objects": [
                {"name": "Boom", "components": [{"type": "ParticleEffect", "playOnAwake": false, "count": 4}]},
                {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
                  {"name": "Pause", "components": [{"type": "RectTransform"}, {"type": "Image"},
                    {"type": "Button", "interactable": )" + std::string(interactable ? "true" : "false") + R"(,
                     "onClick": [{"target": "@Boom", "call": "ParticleEffect.Play"}]}]}]}]})";
        }
    }

    // Runs the scene for a few frames with Escape pressed before the first; the particles Boom has.
    std::size_t escapeIn(const std::string& scene) {
        engine::SdlGame::Options o;
        o.dataDir = root / "data";
        o.contentDir = root / "content";
        o.assetsDir = root / "assets";
        o.scene = scene;
        o.screenshot = root / (scene + ".png");
        // A fixed number of frames makes run() return by itself, and leaves time for a click that
        // may need more than one frame.
        o.frames = 3;
        engine::SdlGame g(o);
        // The event is pushed after the game is built, because SDL's queue must be running, and
        // before run(), so that the first frame finds it.
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = SDLK_ESCAPE;
        SDL_PushEvent(&e);
        EXPECT_EQ(g.run(), 0);
        EXPECT_TRUE(fs::exists(o.screenshot));
        // The world is still readable after run() has returned, as long as the game object lives.
        return g.world().find("Boom")->get<engine::ParticleEffect>()->particles().size();
    }

    fs::path root;
};

TEST_F(SdlGameTest, EscapeClicksTheConfiguredButtonWhileItIsUsable) {
    EXPECT_EQ(escapeIn("Open"), 4u);
    // The same key press on a button that is not interactable must do nothing, as a mouse click
    // would.
    EXPECT_EQ(escapeIn("Locked"), 0u);
}

// The scene has a usable Pause button too, but its config entry goes straight to the effect.
TEST_F(SdlGameTest, EscapeRunsTheConfiguredOperation) { EXPECT_EQ(escapeIn("Direct"), 4u); }

TEST_F(SdlGameTest, SaveDataLivesInTheDataFolder) {
    // Only the run itself matters here, not the particle count. The test never creates the data
    // folder, so the game has to.
    escapeIn("Open");
    EXPECT_TRUE(fs::exists(root / "data" / "save.sqlite"));
}

}  // namespace
