#pragma once
#include <cstdint>
#include <functional>
#include <map>

#include "platform/engine/Math.hpp"

struct SDL_Window;
union SDL_Event;

namespace engine {

class World;

// Turns the window's events into the engine's input: the left mouse button is pointer 0 (press
// → down, motion while held → move, release → up), each finger of a touch screen its own pointer
// from 1 on, all in reference-screen points through the letterbox. Typed text goes to the
// focused input field; Escape (or a phone's back key) is the input's back key; F11 or Alt+Enter
// switches full screen; minimising the window tells the world it went to the background, and
// losing the focus cancels the touches that are down.
class SdlInput {
public:
    explicit SdlInput(SDL_Window* window);

    // Handles every event waiting in SDL's queue.
    void pump(World& world);
    // Handles one event; returns false for the ones it does not take.
    bool handle(const SDL_Event& event, World& world);
    // Keeps the platform's text entry on exactly while an input field has the focus.
    void syncTextEntry(World& world);

    bool quitRequested() const { return quit_; }
    void setFullscreenToggle(std::function<void()> toggle) { toggleFullscreen_ = std::move(toggle); }
    // F12: a picture of the screen, for players' bug reports and the window tests.
    void setScreenshotKey(std::function<void()> shoot) { screenshot_ = std::move(shoot); }

private:
    Vec2 windowToReference(float x, float y) const;
    int pointerFor(std::int64_t finger);
    bool handleKey(const SDL_Event& event, World& world);
    // Tells the world once when the game goes to the background or comes back; false if nothing changed.
    bool setBackgrounded(bool backgrounded, World& world);

    SDL_Window* window_;
    bool mouseHeld_ = false;
    bool quit_ = false;
    bool backgrounded_ = false;
    std::map<std::int64_t, int> fingers_;  // SDL finger id → pointer id
    std::function<void()> toggleFullscreen_;
    std::function<void()> screenshot_;
};

}  // namespace engine
