#pragma once
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/GameConfig.hpp"
#include "platform/sdl/RendererChoice.hpp"

namespace engine {

class World;
struct Replay;

// The game in a window: the world with the window's renderer, input and audio, the device
// store and analytics in the data folder and the system services SDL offers, ticked in real
// time at the target frame rate. The component types must be registered before it is made.
class SdlGame {
public:
    struct Options {
        std::filesystem::path dataDir;
        std::filesystem::path contentDir;
        std::filesystem::path assetsDir;
        bool fullscreen = false;
        RendererChoice::Kind renderer = RendererChoice::Kind::Auto;
        // The first scene; empty: "IntoScene", or the demo scene when the content has no start-up.
        std::string scene;
        // Save what the scene shows after `frames` frames of 1/60 s to this file, then end.
        std::filesystem::path screenshot;
        int frames = 1;
        // Log the average frame time every `kStatsFrames` frames.
        bool stats = false;
        // The backend server's address; empty: the one in config.json, and without one there
        // the backend runs inside the game on a file in the data folder.
        std::string backend;
        // Every stay in this scene is recorded to the data folder's replays/; empty: none is.
        std::string sortieScene;
        // Show this recorded sortie instead of playing: it runs on an in-memory store, analytics
        // and backend, so the player's own data does not change; the window closes at its end.
        std::filesystem::path replay;
        // Render one state of a template's animator, frame by frame at `fps`, into a PNG atlas
        // of cells on a grid (ceil(√frames) a side unless `grid` is given), then end.
        struct Capture {
            std::string templateName;
            std::string state;
            std::filesystem::path out;
            int fps = 30;
            int cellWidth = 100, cellHeight = 100;
            int grid = 0;
        } capture;
        // A template made once over the first scene and kept across all (the debug overlay).
        std::string overlayTemplate;
    };
    static constexpr int kStatsFrames = 300;

    // Throws (std::runtime_error, ContentError, ReplayError) when the window, the save data or the content
    // cannot be used; the message says what and where.
    explicit SdlGame(Options options);
    ~SdlGame();
    SdlGame(const SdlGame&) = delete;
    SdlGame& operator=(const SdlGame&) = delete;

    // Runs until the window closes (or the screenshot is taken); the process exit code.
    int run();

    World& world();

private:
    struct Parts;
    void startScene();
    void pollEvents();
    int runWindow();
    int runScreenshot();
    void pollQuitOnly();
    int runCapture();

    Options options_;
    std::unique_ptr<Replay> replay_;  // read before anything opens, so a bad file changes nothing
    std::unique_ptr<Parts> parts_;
    bool quit_ = false;
};

}  // namespace engine
