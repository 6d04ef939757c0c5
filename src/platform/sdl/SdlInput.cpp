/*
 * Drains SDL's event queue and turns each event into a pointer, text, key or background call on
 * the world. Mouse and finger positions pass through the letterbox on the way. The held button,
 * the finger table and the background flag carry over between events, so that releases match their
 * presses and a pause is told once. Text entry is synchronised separately, after the world has
 * ticked and the focus may have moved.
 */
#include "platform/sdl/SdlInput.hpp"

#include <set>

#include <SDL.h>

#include "platform/engine/Input.hpp"
#include "platform/engine/World.hpp"
#include "platform/sdl/SdlWindow.hpp"

namespace engine {

SdlInput::SdlInput(SDL_Window* window) : window_(window) {}

// The letterbox is worked out from the window at each call, so a resize needs no update here.
Vec2 SdlInput::windowToReference(float x, float y) const { return SdlWindow::inputLetterbox(window_).toReference(x, y); }

// With fingers on ids 1 and 2, lifting the first frees id 1, and the next new finger gets it.
int SdlInput::pointerFor(std::int64_t finger) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    // The smallest free id, so ids stay small however many touches come and go.
    std::set<int> taken;
    for (const auto& [f, used] : fingers_) taken.insert(used);
    int id = 1;
    while (taken.count(id)) ++id;
    fingers_[finger] = id;
    return id;
}

void SdlInput::pump(World& world) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) handle(event, world);
}

bool SdlInput::handle(const SDL_Event& event, World& world) {
    Input& input = world.input();
    switch (event.type) {
        case SDL_QUIT:
            quit_ = true;
            return true;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also reports touches as mouse events. Skipping those keeps one finger from
            // pressing twice, as pointer 0 and as its own pointer.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || mouseHeld_) return false;
            mouseHeld_ = true;
            input.pointerDown(0, windowToReference(event.button.x, event.button.y));
            return true;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseHeld_) return false;
            input.pointerMove(0, windowToReference(event.motion.x, event.motion.y));
            return true;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !mouseHeld_) return false;
            mouseHeld_ = false;
            input.pointerUp(0, windowToReference(event.button.x, event.button.y));
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int w = 0, h = 0;
            SDL_GetWindowSize(window_, &w, &h);
            // SDL gives finger positions as fractions of the window, so they are scaled to its
            // size first: 0.5 across a window 800 wide is 400.
            const Vec2 at = windowToReference(event.tfinger.x * w, event.tfinger.y * h);
            const int id = pointerFor(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) input.pointerDown(id, at);
            else if (event.type == SDL_FINGERMOTION) input.pointerMove(id, at);
            else {
                input.pointerUp(id, at);
                // The id is freed only after the release has been sent under it.
                fingers_.erase(event.tfinger.fingerId);
            }
            return true;
        }
        case SDL_TEXTINPUT:
            if (!input.focusedField()) return false;
            input.typeText(event.text.text);
            return true;
        case SDL_TEXTEDITING:
            if (!input.focusedField()) return false;
            input.composeText(event.edit.text);
            return true;
        case SDL_KEYDOWN: return handleKey(event, world);
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // The release may never come to a window that lost the focus.
                if (mouseHeld_) input.pointerCancel(0);
                // The cancels need the ids, so the table is cleared afterwards.
                for (const auto& [finger, id] : fingers_) input.pointerCancel(id);
                mouseHeld_ = false;
                fingers_.clear();
                // Looking away from the window counts as sending the game to the background.
                setBackgrounded(true, world);
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) return setBackgrounded(true, world);
            if (event.window.event == SDL_WINDOWEVENT_RESTORED || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                return setBackgrounded(false, world);
            return false;
        case SDL_APP_WILLENTERBACKGROUND: return setBackgrounded(true, world);
        case SDL_APP_DIDENTERFOREGROUND: return setBackgrounded(false, world);
        default: return false;
    }
}

bool SdlInput::setBackgrounded(bool backgrounded, World& world) {
    // Minimising can bring a lost focus as well; whichever comes second stops here, so the world
    // is not paused twice.
    if (backgrounded_ == backgrounded) return false;
    backgrounded_ = backgrounded;
    world.applicationPause(backgrounded);
    return true;
}

// The shortcuts come before the text keys, so Alt+Enter switches full screen even while a field
// has the focus, and does not submit it.
bool SdlInput::handleKey(const SDL_Event& event, World& world) {
    const SDL_Keycode key = event.key.keysym.sym;
    Input& input = world.input();
    if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        // Repeats from a held key are taken but do nothing, so holding Escape goes back one step
        // only.
        if (event.key.repeat == 0) input.pressBack();
        return true;
    }
    if (key == SDLK_F11 || ((key == SDLK_RETURN || key == SDLK_KP_ENTER) && (event.key.keysym.mod & KMOD_ALT))) {
        if (event.key.repeat == 0 && toggleFullscreen_) toggleFullscreen_();
        return true;
    }
    if (key == SDLK_F12) {
        if (event.key.repeat == 0 && screenshot_) screenshot_();
        return true;
    }
    if (!input.focusedField()) return false;
    // Repeats count here, unlike for the shortcuts: holding Backspace keeps erasing.
    if (key == SDLK_BACKSPACE) input.eraseText();
    else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) input.submitText();
    else return false;
    return true;
}

// SDL is called only when its state differs from the wanted one, so this can run every frame
// without restarting text entry.
void SdlInput::syncTextEntry(World& world) {
    const bool want = world.input().focusedField() != nullptr;
    if (want && !SDL_IsTextInputActive()) SDL_StartTextInput();
    if (!want && SDL_IsTextInputActive()) SDL_StopTextInput();
}

}  // namespace engine
