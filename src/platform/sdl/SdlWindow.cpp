/*
 * The constructor brings up SDL's subsystems, then the window, then the renderer, and the
 * destructor takes them down in reverse. The letterboxes are worked out from the current size on
 * each call, so they follow a resize without any stored state.
 */
#include "platform/sdl/SdlWindow.hpp"

#include <stdexcept>
#include <string_view>

#include <SDL.h>

#include "platform/engine/Log.hpp"

namespace engine {

SdlWindow::SdlWindow(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("SDL video could not start: ") + SDL_GetError());
    // Touches are reported as touches; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // SDL reads this hint when a texture is created, so it has to be set before the first picture
    // is loaded.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // On X11 the software renderer's frames go straight to the X server, not through an OpenGL
    // texture that SDL would otherwise make for them (and load a GL driver for). Other window
    // systems may have no other way.
    if (const char* driver = SDL_GetCurrentVideoDriver(); driver && std::string_view(driver) == "x11")
        SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, flags);
    if (!window_) {
        // The destructor does not run for a constructor that throws, so the subsystems are given
        // back here. The message is copied first because later SDL calls may replace it.
        const std::string why = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        throw std::runtime_error("the window could not be made: " + why);
    }
    SDL_SetWindowMinimumSize(window_, 320, 180);
    const char* namedDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // A driver hint that is set but empty counts as none named.
    switch (RendererChoice::request(options.renderer, namedDriver && *namedDriver, RendererChoice::hasGraphicsDevice("/dev"))) {
        case RendererChoice::Request::SdlDecides: renderer_ = SDL_CreateRenderer(window_, -1, 0); break;
        case RendererChoice::Request::AcceleratedElseSoftware:
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
            break;
        case RendererChoice::Request::Software: break;
    }
    // Reached without a renderer in two cases: software was requested and the switch made nothing,
    // or the creation above failed.
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        const std::string why = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
        throw std::runtime_error("the window has no renderer: " + why);
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        // Read from the renderer that was made, not from the request, because SDL's own choice or
        // the fallback can also end in software.
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::info(std::string("[Window] renderer ") + info.name);
    }
}

SdlWindow::~SdlWindow() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
}

Letterbox SdlWindow::drawLetterbox() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return Letterbox(w, h);
}

Letterbox SdlWindow::inputLetterbox(SDL_Window* window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return Letterbox(w, h);
}

// The desktop flag contains SDL's plain fullscreen bit, so either mode gives true.
bool SdlWindow::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warning(std::string("[Window] full screen could not be switched: ") + SDL_GetError());
}

}  // namespace engine
