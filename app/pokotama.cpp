// The game in a window.
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <iostream>
#include <map>

#include <CLI/CLI.hpp>

#include "boot/GameSetup.hpp"
#include "platform/engine/Log.hpp"
#include "platform/sdl/SdlGame.hpp"
#include "state/SceneNames.hpp"
#ifdef POKOTAMA_DEV_TOOLS
#include "debug/DebugRegistration.hpp"
#endif

namespace {

// $XDG_DATA_HOME/pokotama, else ~/.local/share/pokotama.
std::filesystem::path defaultDataDir() {
    // A variable set to an empty string counts as unset, as the XDG base directory rules ask;
    // otherwise the path would come out relative to the working folder.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "pokotama";
    if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home) / ".local/share/pokotama";
    // With neither variable usable the data goes into a folder under the working folder.
    return "pokotama-data";
}

// A folder of this process alone, gone when it goes.
class TemporaryFolder {
public:
    // mkdtemp overwrites the six X's in the string it is given and creates the folder for this
    // user alone, so the final name is known only after the call and path_ is set last. If the
    // constructor throws, no destructor runs and there is no folder to remove.
    TemporaryFolder() {
        std::string name = (std::filesystem::temp_directory_path() / "pokotama-capture-XXXXXX").string();
        if (!mkdtemp(name.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = name;
    }
    ~TemporaryFolder() {
        // The error code overload keeps a failed removal from throwing out of a destructor, which
        // would end the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would remove the folder while the original still uses it.
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"pokotama: the game in a window"};
    engine::SdlGame::Options options;
    // The defaults are in place before the parse, which overwrites only what the user names.
    options.dataDir = defaultDataDir();
    options.contentDir = POKOTAMA_DEFAULT_CONTENT_DIR;
    options.assetsDir = POKOTAMA_DEFAULT_ASSETS_DIR;
    bool windowed = false;
    app.add_option("--data", options.dataDir, "folder of the save data, analytics and screenshots");
    app.add_option("--content", options.contentDir, "the content folder");
    app.add_option("--assets", options.assetsDir, "the built sprites and sounds");
    auto* full = app.add_flag("--fullscreen", options.fullscreen, "start in full screen");
    app.add_flag("--windowed", windowed, "start in a window (the default)")->excludes(full);
    const std::map<std::string, engine::RendererChoice::Kind> renderers{{"auto", engine::RendererChoice::Kind::Auto},
        {"software", engine::RendererChoice::Kind::Software}, {"accelerated", engine::RendererChoice::Kind::Accelerated}};
    // Turns the name into its enum value, ignoring case, and refuses any name outside the map.
    app.add_option("--renderer", options.renderer,
                   "auto (software where the machine has no graphics device; SDL_RENDER_DRIVER names one), software or accelerated")
        ->transform(CLI::CheckedTransformer(renderers, CLI::ignore_case));
    app.add_option("--scene", options.scene, "the first scene (default: IntoScene, or Demo without it)");
    auto* shot = app.add_option("--screenshot", options.screenshot, "save what the scene shows to this PNG file, then end");
    app.add_option("--frames", options.frames, "frames of 1/60 s before the screenshot")->needs(shot)->check(CLI::PositiveNumber);
    app.add_flag("--stats", options.stats, "log the average frame time every 300 frames");
    app.add_option("--backend", options.backend, "address of a pokotama-server (default: config.json, else built in)");
    app.add_option("--replay", options.replay, "show this recorded sortie (a file in the data folder's replays/)");
    auto& capture = options.capture;
    auto* captureTemplate = app.add_option("--capture", capture.templateName,
                                           "render an animator state of this template into a PNG atlas, then end");
    app.add_option("--capture-state", capture.state, "the animator state to capture")->needs(captureTemplate);
    app.add_option("--capture-out", capture.out, "the atlas PNG")->needs(captureTemplate);
    app.add_option("--capture-fps", capture.fps, "frames per second of the capture (default 30)")->needs(captureTemplate);
    app.add_option("--capture-cell", capture.cellWidth, "the width and height of a cell in pixels (default 100)")
        ->needs(captureTemplate)->check(CLI::Range(1, 1080));
    app.add_option("--capture-grid", capture.grid, "cells a side (default: the smallest square that holds every frame)")
        ->needs(captureTemplate)->check(CLI::NonNegativeNumber);
    bool dev = false;
    app.add_flag("--dev", dev, "show the development overlay (development builds only)");
    CLI11_PARSE(app, argc, argv);
    // One option sets both sides, so cells are square: --capture-cell 64 gives 64 by 64 pixels.
    capture.cellHeight = capture.cellWidth;
    // needs() above works one way only: the details require --capture, but --capture alone would
    // pass the parse.
    if (!capture.templateName.empty() && (capture.state.empty() || capture.out.empty())) {
        std::cerr << "pokotama: --capture needs --capture-state and --capture-out\n";
        return 2;
    }
    // A capture keeps nothing of a game: its window's store and backend go to a folder of its own.
    std::optional<TemporaryFolder> captureData;
    options.sortieScene = game::kInGameScene;

    engine::Log::setEcho(true);
    try {
        // Built in place, as the folder cannot be copied, and it overrides even an explicit
        // --data. The optional sits outside the try block, so the game is gone before its folder
        // is removed; creating it inside means that a failure is reported like any other.
        if (!capture.templateName.empty()) options.dataDir = captureData.emplace().path();
        // Registration comes before the game is made, so that the types content refers to are
        // known when it loads.
        game::registerEverything();
#ifdef POKOTAMA_DEV_TOOLS
        game::registerDebugTools();
        if (dev) options.overlayTemplate = "debug/DebugOverlay";
#else
        // The flag exists in every build so that it can be answered with a reason and not as an
        // unknown option.
        if (dev) {
            std::cerr << "pokotama: this is a player's build; it has no development tools\n";
            return 2;
        }
#endif
        engine::SdlGame game(options);
        return game.run();
    } catch (const std::exception& e) {
        std::cerr << "pokotama: " << e.what() << "\n";
        return 1;
    }
}
