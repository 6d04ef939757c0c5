#pragma once
#include "platform/sdl/Letterbox.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Camera;
class PostProcessVolume;

// A camera's screen passes in the window: the world is drawn into a picture of the screen's size
// first, which is then defocused, blurred (downsized, iterations on the pixels) and drawn onto the
// screen through the rippling displacement and the lens distortion. Without a pass the world is
// drawn straight onto the screen and none of this costs anything.
class ScreenPasses {
public:
    explicit ScreenPasses(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~ScreenPasses();
    ScreenPasses(const ScreenPasses&) = delete;
    ScreenPasses& operator=(const ScreenPasses&) = delete;

    // Whether the camera's picture goes through a pass this frame.
    bool wanted(const Camera& camera, const PostProcessVolume* volume) const;
    // Makes the picture the drawing target, cleared to the camera's background; returns the
    // letterbox to draw the world into it with. False when the renderer cannot draw into pictures.
    bool begin(const Camera& camera, const Letterbox::WindowRect& screen, Letterbox& inPicture);
    // Runs the passes and draws the picture onto the window's screen rectangle; `seconds` moves
    // the ripple.
    void finish(const Camera& camera, const PostProcessVolume* volume, const Letterbox::WindowRect& screen, double seconds);

private:
    SDL_Texture* texture(SDL_Texture*& slot, int access, int width, int height);
    void defocus(float amount);
    void blur(int iterations, int downResolution);
    void warp(const Camera& camera, const PostProcessVolume* volume, const Letterbox::WindowRect& screen, double seconds);

    SDL_Renderer* renderer_;
    SDL_Texture* picture_ = nullptr;  // the camera's picture
    SDL_Texture* soft_ = nullptr;     // its defocused copy
    SDL_Texture* blurred_ = nullptr;  // its blurred pixels, downsized
    int width_ = 0, height_ = 0;
};

}  // namespace engine
