/*
 * Builds the game's parts around one world and runs them in one of three ways: live in a window,
 * for a set number of frames ending in a screenshot, or as a capture of one animator state into an
 * atlas. The constructor reads a replay, makes the parts, then hands the services to the world, so
 * the run finds them in place. In the window and screenshot loops a frame goes from events to a
 * world tick, or a step of the replay, and then to the scene assets. The destructor finishes a
 * recording first and ends SDL last.
 */
#include "platform/sdl/SdlGame.hpp"

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/AnimationCaptureLayout.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/BackButton.hpp"
#include "platform/engine/Camera.hpp"
#include "platform/engine/ContentLibrary.hpp"
#include "platform/engine/ContentFingerprint.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/MemoryKeyValueStore.hpp"
#include "platform/engine/ReplayPlayer.hpp"
#include "platform/engine/ReplayRecorder.hpp"
#include "platform/engine/SqliteKeyValueStore.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CueSheet.hpp"
#include "platform/services/JsonLinesAnalytics.hpp"
#include "platform/services/ClipboardShare.hpp"
#include "platform/services/DataFolder.hpp"
#include "platform/services/MemoryAnalytics.hpp"
#include "platform/services/WebAddresses.hpp"
#include "platform/services/backend/RecordingBackend.hpp"
#include "platform/services/backend/ReplayedBackend.hpp"
#include "platform/services/TestAdService.hpp"
#include "platform/services/OsSecretSource.hpp"
#include "platform/services/backend/EmbeddedBackend.hpp"
#include "platform/services/backend/HttpBackend.hpp"
#include "platform/sdl/AssetCatalog.hpp"
#include "platform/sdl/FrameStats.hpp"
#include "platform/sdl/SceneAssets.hpp"
#include "platform/sdl/SdlAudio.hpp"
#include "platform/sdl/SdlClipboard.hpp"
#include "platform/sdl/SdlInput.hpp"
#include "platform/sdl/SdlRenderer.hpp"
#include "platform/sdl/SdlScreenCapture.hpp"
#include "platform/sdl/SdlUrlOpener.hpp"
#include "platform/sdl/SdlVibration.hpp"
#include "platform/sdl/SdlWindow.hpp"
#include "platform/sdl/SpriteTextures.hpp"
#include "platform/sdl/TextRenderer.hpp"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

constexpr float kLongestFrame = 0.1f;  // a window drag or a breakpoint must not fling the game on
// A fixed step ties the game time in a screenshot to the frame count, not to the machine's speed:
// 60 frames are one second.
constexpr float kScreenshotFrame = 1.0f / 60.0f;

// A missing file is logged and gives an empty sheet, so the game still starts, only without cues.
CueSheet loadCueSheet(const std::filesystem::path& contentDir) {
    const auto file = contentDir / "audio" / "cues.json";
    if (!std::filesystem::exists(file)) {
        Log::error("[Audio] " + file.string() + " does not exist: no cue will play");
        return {};
    }
    return CueSheet::load(file);
}

SdlWindow::Options windowOptions(const SdlGame::Options& o) {
    SdlWindow::Options w;
    w.fullscreen = o.fullscreen;
    w.renderer = o.renderer;
    // A screenshot or a capture shows the whole reference screen, pixel for pixel.
    if (!o.screenshot.empty() || !o.capture.out.empty()) w.width = 1920, w.height = 1080;
    return w;
}

}  // namespace

// Declared in the order they are needed; they go in reverse, so the world (and the components
// that still talk to audio and services) goes first and the window last.
struct SdlGame::Parts {
    // Members are built in the order of their declaration, not of this list. The capture's
    // function uses the world, which is built later, so it must not be called before the
    // constructor is through.
    explicit Parts(const Options& o)
        : config(GameConfig::load(o.contentDir / "config.json")),
          catalog(AssetCatalog::load(o.assetsDir)),
          window(windowOptions(o)),
          sprites(window.renderer(), catalog),
          texts(window.renderer(), TextRenderer::findFont(config.fontPath)),
          dataFolder(o.dataDir),
          webAddresses(config.webAddresses),
          store(o.dataDir / "save.sqlite"),
          analytics(o.dataDir / "analytics.jsonl"),
          capture([this](std::function<void()> fn) { world.post(std::move(fn)); }),
          audio(loadCueSheet(o.contentDir), catalog),
          content(o.contentDir),
          backButton(config.backButton, content),
          renderer(window, sprites, texts, &capture),
          input(window.window()),
          sceneAssets(content, sprites, &audio) {}

    GameConfig config;
    AssetCatalog catalog;
    SdlWindow window;
    SpriteTextures sprites;
    TextRenderer texts;
    services::DataFolder dataFolder;
    services::WebAddresses webAddresses;
    SqliteKeyValueStore store;
    services::JsonLinesAnalytics analytics;
    SdlClipboard clipboard;
    SdlUrlOpener urlOpener;
    SdlVibration vibration;
    services::ClipboardShare share{clipboard};  // desktops have no share sheet
    services::OsSecretSource secrets;
    SdlScreenCapture capture;
    SdlAudio audio;
    ContentLibrary content;
    BackButton backButton;
    World world;
    // Below the world, so it is destroyed before it: the backend holds a dispatcher that posts
    // into the world.
    std::unique_ptr<services::Backend> backend;
    services::TestAdService ads{world};  // after the world: it builds its overlay there
    SdlRenderer renderer;
    SdlInput input;
    SceneAssets sceneAssets;
    // A replay plays on stand-ins, so the player's own data stays as it was.
    struct ReplayStandIns {
        ReplayStandIns(World& w, const nlohmann::json& answers) : backend(answers, w) {}
        MemoryKeyValueStore store;
        services::MemoryAnalytics analytics;
        services::ReplayedBackend backend;
    };
    std::unique_ptr<ReplayStandIns> standIns;
    std::unique_ptr<ReplayPlayer> player;
    std::unique_ptr<ReplayRecorder> recorder;  // near last: it lets go of the world's hooks first
    // Below the real backend and the recorder it is given, so it is destroyed before both.
    std::unique_ptr<services::RecordingBackend> recordingBackend;
};

// Reading the replay comes before the parts, as those open the window and the save data. Services
// are provided after the content is installed in the world, and a replay or a recording then puts
// its own in place of some of them.
SdlGame::SdlGame(Options options) : options_(std::move(options)) {
    if (!options_.replay.empty())
        replay_ = std::make_unique<Replay>(Replay::read(options_.replay, ContentFingerprint::of(options_.contentDir)));
    parts_ = std::make_unique<Parts>(options_);
    Parts& p = *parts_;
    World& w = p.world;
    p.content.install(w);
    // A catalogue without sprite names is not passed on, so the content is not given an empty
    // list.
    if (const auto names = p.catalog.spriteNames(); !names.empty()) p.content.setSpriteNames(names);
    p.content.setCueNames(p.audio.sheet().names());
    w.setRenderer(&p.renderer);
    w.provide<KeyValueStore>(&p.store);
    w.provide<services::Analytics>(&p.analytics);
    w.provide<services::Clipboard>(&p.clipboard);
    w.provide<services::UrlOpener>(&p.urlOpener);
    w.provide<services::Vibration>(&p.vibration);
    w.provide<services::Share>(&p.share);
    w.provide<services::SecretSource>(&p.secrets);
    w.provide<services::DataFolder>(&p.dataFolder);
    w.provide<services::WebAddresses>(&p.webAddresses);
    w.provide<services::ScreenCapture>(&p.capture);
    w.provide<AudioEngine>(&p.audio);
    // The backend gets a way to post its answers to the world, so they need not run on whichever
    // thread they arrive on.
    const services::Dispatcher toMainThread = [&w](std::function<void()> fn) { w.post(std::move(fn)); };
    // The option wins over the config; only when both are empty does the backend run inside the
    // game.
    const std::string backendAddress = options_.backend.empty() ? p.config.backendAddress : options_.backend;
    if (backendAddress.empty())
        p.backend = std::make_unique<services::EmbeddedBackend>(options_.dataDir / "backend.sqlite", toMainThread);
    else
        p.backend = std::make_unique<services::HttpBackend>(backendAddress, toMainThread);
    w.provide<services::Backend>(p.backend.get());
    w.provide<services::AdService>(&p.ads);
    // The start-up scene initialises the ads too; until it does, the window makes them ready.
    p.ads.initialise(p.config.adGameId, p.config.developmentBuild);
    if (replay_) {
        p.standIns = std::make_unique<Parts::ReplayStandIns>(w, replay_->backend);
        w.provide<KeyValueStore>(&p.standIns->store);
        w.provide<services::Analytics>(&p.standIns->analytics);
        w.provide<services::Backend>(&p.standIns->backend);
        p.player = std::make_unique<ReplayPlayer>(w, std::move(*replay_));
    } else if (!options_.sortieScene.empty()) {
        // Recording is set up only when no replay shows. The recording backend wraps the real one
        // and is provided in its place, so the game's backend calls go through it.
        p.recorder = std::make_unique<ReplayRecorder>(w, options_.sortieScene, options_.dataDir / "replays",
                                                      ContentFingerprint::of(options_.contentDir));
        p.recordingBackend = std::make_unique<services::RecordingBackend>(*p.backend, w, *p.recorder);
        w.provide<services::Backend>(p.recordingBackend.get());
    }
    // These handlers hold a reference to the parts, which stay at one heap address until the
    // destructor drops them.
    w.input().setBackHandler([&p] { p.backButton.press(p.world); });
    p.input.setFullscreenToggle([&p] { p.window.setFullscreen(!p.window.fullscreen()); });
    p.input.setScreenshotKey([&p, dir = options_.dataDir / "screenshots"] {
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        // The count starts at 1 on each press and stops at the first free name: with shot-1 and
        // shot-2 present the next is shot-3, and a deleted number is used again.
        int n = 1;
        while (std::filesystem::exists(dir / ("shot-" + std::to_string(n) + ".png"), ec)) ++n;
        p.capture.capture(dir / ("shot-" + std::to_string(n) + ".png"), nullptr);
    });
}

SdlGame::~SdlGame() {
    // The recording is finished while the world and the services are still whole, and the parts
    // release their SDL objects before SDL itself ends.
    if (parts_ && parts_->recorder) parts_->recorder->finish();
    parts_.reset();
    // Each part let go of its own subsystem; this ends what SDL started on the side (D-Bus).
    SDL_Quit();
}

World& SdlGame::world() { return parts_->world; }

// A replay starts through its player, and the scene option is then not looked at. Otherwise the
// chosen scene must exist in the content, or this throws before anything is loaded.
void SdlGame::startScene() {
    if (parts_->player) return parts_->player->start();
    ContentLibrary& content = parts_->content;
    std::string scene = options_.scene;
    if (scene.empty()) scene = content.sceneExists("IntoScene") ? "IntoScene" : "Demo";
    if (!content.sceneExists(scene)) throw std::runtime_error("no scene \"" + scene + "\" in " + content.contentDir().string());
    parts_->world.loadSceneNow(scene);
}

void SdlGame::pollEvents() {
    if (parts_->player) pollQuitOnly();
    else parts_->input.pump(parts_->world);
}

// While a replay shows, the window's own touches must not reach the game.
void SdlGame::pollQuitOnly() {
    SDL_Event e;
    // Draining the whole queue also throws away the other input. Escape closes the window here,
    // while in normal play it is the game's back key.
    while (SDL_PollEvent(&e))
        if (e.type == SDL_QUIT || (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE)) quit_ = true;
}

// A capture goes first and loads no scene. The overlay is made after the first scene is loaded,
// then marked to outlive later scene changes.
int SdlGame::run() {
    if (!options_.capture.out.empty()) return runCapture();
    startScene();
    if (!options_.overlayTemplate.empty()) {
        World& w = parts_->world;
        w.keepAcrossScenes(w.instantiate(options_.overlayTemplate, {}));
    }
    return options_.screenshot.empty() ? runWindow() : runScreenshot();
}

int SdlGame::runWindow() {
    Parts& p = *parts_;
    FrameStats stats(kStatsFrames);
    bool firstShown = false;
    Clock::time_point last = Clock::now();
    Clock::time_point deadline = last;
    while (!p.input.quitRequested() && !quit_) {
        pollEvents();
        const Clock::time_point begin = Clock::now();
        // After a stall of 2 s the world moves on by 0.1 s only.
        const float dt = std::min(std::chrono::duration<float>(begin - last).count(), kLongestFrame);
        last = begin;
        // The replay takes its own steps and does not see `dt`; when it has no further step the
        // window loop ends.
        if (!p.player) p.world.tick(dt);
        else if (!p.player->step()) break;
        p.sceneAssets.afterFrame();
        p.input.syncTextEntry(p.world);
        if (options_.stats) {
            // The moment the first picture is up, for measuring the start from outside.
            if (!firstShown) Log::info("[Stats] first frame shown");
            firstShown = true;
            // The first value is the time since the previous frame began, the second the work in
            // this one, taken before the sleep.
            stats.add(dt, std::chrono::duration<float>(Clock::now() - begin).count());
        }

        // Sleep to the next frame's time; a late frame starts the count afresh rather than racing.
        const int fps = p.world.time().targetFrameRate();
        // A target of zero or less counts as 60, which also keeps the division valid.
        const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / (fps > 0 ? fps : 60)));
        deadline += period;
        const Clock::time_point now = Clock::now();
        // At 60 frames a second the period is about 16.7 ms. A frame 10 ms late skips its sleep
        // and keeps the schedule, so the next ones can catch up; one 20 ms late moves the deadline
        // to now.
        if (deadline < now - period) deadline = now;
        else std::this_thread::sleep_until(deadline);
    }
    return 0;
}

int SdlGame::runScreenshot() {
    Parts& p = *parts_;
    FrameStats stats(kStatsFrames);
    std::error_code ec;
    // An old picture is removed first, so that finding the file at the end shows this run wrote
    // it.
    std::filesystem::remove(options_.screenshot, ec);
    const int frames = std::max(1, options_.frames);
    for (int i = 1; i <= frames && !p.input.quitRequested(); ++i) {
        pollEvents();
        // The request comes before the last tick, because the picture is taken while that tick
        // draws.
        if (i == frames) p.capture.capture(options_.screenshot, nullptr);
        const Clock::time_point begin = Clock::now();
        if (!p.player) p.world.tick(kScreenshotFrame);
        else if (!p.player->step()) break;
        p.sceneAssets.afterFrame();
        if (options_.stats) stats.add(kScreenshotFrame, std::chrono::duration<float>(Clock::now() - begin).count());
    }
    // Leaving the loop before the last frame means no picture was asked for, which also ends here
    // with exit code 1.
    if (!std::filesystem::exists(options_.screenshot, ec)) {
        Log::error("[Screenshot] " + options_.screenshot.string() + " was not written");
        return 1;
    }
    return 0;
}

// Each frame is taken as a screenshot of the reference screen and its middle cell copied into the
// atlas; the atlas is written only once every cell is in, so a failed capture writes nothing.
int SdlGame::runCapture() {
    const Options::Capture& c = options_.capture;
    Parts& p = *parts_;
    World& w = p.world;
    // No scene is loaded for a capture, so it brings its own main camera.
    w.createObject("CaptureCamera").add<Camera>().isMain = true;
    if (!p.content.templateExists(c.templateName)) throw std::runtime_error("no template \"" + c.templateName + "\"");
    GameObject& target = w.instantiate(c.templateName, {});
    Animator* animator = target.getInChildren<Animator>(true);
    const auto controller = animator ? animator->controller() : nullptr;
    const auto state = controller ? controller->findState(c.state) : std::nullopt;
    // One check covers a missing animator, a missing controller and an unknown state, since each
    // leaves `state` empty.
    if (!state) throw std::runtime_error("\"" + c.templateName + "\" has no animator state \"" + c.state + "\"");
    const float length = controller->states[*state].length;
    const AnimationCaptureLayout layout(length, c.fps, c.cellWidth, c.cellHeight, c.grid);
    // This is only logged and the capture goes on; if the atlas cannot be allocated, the check
    // below throws.
    if (layout.tooLarge())
        Log::error("Error attempting to capture an animation with a length andresolution that would produce a texture of size: " +
                   std::to_string(layout.atlasWidth()) + " x " + std::to_string(layout.atlasHeight()));
    animator->play(c.state);

    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> atlas(
        SDL_CreateRGBSurfaceWithFormat(0, layout.atlasWidth(), layout.atlasHeight(), 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
    if (!atlas) throw std::runtime_error(std::string("no memory for the atlas: ") + SDL_GetError());
    SDL_FillRect(atlas.get(), nullptr, 0);  // cells left over stay clear
    const std::filesystem::path frameFile = options_.dataDir / "capture-frame.png";
    // The cell sits in the middle of the 1920 x 1080 picture that `windowOptions` asks for: a 100
    // x 100 cell starts at (910, 490). The two sizes must change together.
    const SDL_Rect cell{(1920 - c.cellWidth) / 2, (1080 - c.cellHeight) / 2, c.cellWidth, c.cellHeight};
    for (int i = 0; i < layout.frames(); ++i) {
        pollEvents();
        p.capture.capture(frameFile, nullptr);
        // The first tick is zero long, so cell 0 shows the state's start. With 30 frames over 1 s
        // the others advance 1/30 s each, and the last cell shows 29/30 s, not the end.
        w.tick(i == 0 ? 0.0f : length / static_cast<float>(layout.frames()));
        std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> shot(IMG_Load(frameFile.c_str()), SDL_FreeSurface);
        if (!shot) throw std::runtime_error("frame " + std::to_string(i) + " was not rendered: " + IMG_GetError());
        SDL_Rect to{layout.cellX(i), layout.cellY(i), c.cellWidth, c.cellHeight};
        // Without blending the pixels are copied with their alpha as it is, instead of being mixed
        // with the clear atlas.
        SDL_SetSurfaceBlendMode(shot.get(), SDL_BLENDMODE_NONE);
        SDL_BlitSurface(shot.get(), &cell, atlas.get(), &to);
    }
    std::error_code ec;
    std::filesystem::remove(frameFile, ec);
    // The atlas is written beside its target, as atlas.png.part for atlas.png, and renamed when
    // complete, so a failed write leaves no half-finished file under the final name.
    std::filesystem::path partial = c.out;
    partial += ".part";
    if (IMG_SavePNG(atlas.get(), partial.c_str()) != 0) throw std::runtime_error(c.out.string() + ": cannot be written: " + IMG_GetError());
    std::filesystem::rename(partial, c.out);
    Log::info("[Capture] " + std::to_string(layout.frames()) + " frames on " + std::to_string(layout.grid()) + " x " +
              std::to_string(layout.grid()) + " cells: " + c.out.string());
    return 0;
}

}  // namespace engine
