#pragma once
#include <string>

#include "platform/sdl/Letterbox.hpp"
#include "platform/sdl/RendererChoice.hpp"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

// The game's one window and its 2D renderer: landscape, resizable, the reference screen
// letterboxed into it. Throws std::runtime_error when no window can be made.
class SdlWindow {
public:
    struct Options {
        std::string title = "ぽこたま";
        int width = 1280, height = 720;
        bool fullscreen = false;
        RendererChoice::Kind renderer = RendererChoice::Kind::Auto;
    };

    explicit SdlWindow(const Options& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    // SDL's software renderer, which needs large triangles cut smaller (QuadMesh).
    bool softwareRenderer() const { return software_; }
    // The reference screen in the drawing surface (pixels).
    Letterbox drawLetterbox() const;
    // The reference screen in window coordinates, as mouse and touch events give them.
    static Letterbox inputLetterbox(SDL_Window* window);

    bool fullscreen() const;
    void setFullscreen(bool on);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;
};

}  // namespace engine
