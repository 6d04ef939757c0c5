#include "platform/sdl/ScreenPasses.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include <SDL.h>

#include "platform/engine/Camera.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/PictureBlur.hpp"
#include "platform/engine/PostProcessVolume.hpp"

namespace engine {
namespace {

constexpr int kSoftShrink = 8;           // the defocused copy is this many times smaller a side
constexpr int kWarpColumns = 48;         // the warped picture is drawn as a grid of cells this many
constexpr int kWarpRows = 27;            // across and down (finer grids show seams on SDL's software renderer)
constexpr float kRippleWaves = 3;        // ripple crests across the screen
constexpr double kRippleSeconds = 2;     // a crest takes this long to pass
constexpr float kLensBend = 0.5f;        // how far a distortion of 100 bends the corners' radius
constexpr float kTwoPi = 6.28318530718f;

Uint8 channel(float v) { return static_cast<Uint8>(std::lround(clamp01(v) * 255)); }

// Where on the picture a point of the screen (both 0 … 1, from the top left) takes its colour:
// bent around the middle by the lens, then moved by the ripple, and kept `margin` inside the
// picture's edges (the middle of its edge pixels), so that no rasteriser reads past them.
Vec2 sourceOf(Vec2 uv, float ripple, const PostProcessVolume* volume, double seconds, Vec2 margin) {
    if (volume && volume->lensDistortion.intensity != 0) {
        const float bend = volume->lensDistortion.intensity / 100 * kLensBend;
        const float x = uv.x * 2 - 1, y = uv.y * 2 - 1, r2 = x * x + y * y;
        uv = {(x * (1 + bend * volume->lensDistortion.xMultiplier * r2) + 1) / 2,
              (y * (1 + bend * volume->lensDistortion.yMultiplier * r2) + 1) / 2};
    }
    if (ripple != 0) {
        const float phase = static_cast<float>(std::fmod(seconds / kRippleSeconds, 1.0));
        uv = {uv.x + ripple * std::sin(kTwoPi * (uv.y * kRippleWaves + phase)),
              uv.y + ripple * std::sin(kTwoPi * (uv.x * kRippleWaves + phase))};
    }
    return {std::clamp(uv.x, margin.x, 1 - margin.x), std::clamp(uv.y, margin.y, 1 - margin.y)};
}

bool lensBends(const PostProcessVolume* volume) { return volume && volume->lensDistortion.intensity != 0; }

}  // namespace

ScreenPasses::~ScreenPasses() {
    for (SDL_Texture* t : {picture_, soft_, blurred_})
        if (t) SDL_DestroyTexture(t);
}

bool ScreenPasses::wanted(const Camera& camera, const PostProcessVolume* volume) const {
    return camera.effects.displacement != 0 || camera.effects.blur.on || lensBends(volume) || (volume && volume->defocus() > 0);
}

SDL_Texture* ScreenPasses::texture(SDL_Texture*& slot, int access, int width, int height) {
    if (slot) {
        int w = 0, h = 0;
        SDL_QueryTexture(slot, nullptr, nullptr, &w, &h);
        if (w == width && h == height) return slot;
        SDL_DestroyTexture(slot);
    }
    slot = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access, width, height);
    if (!slot) Log::warning(std::string("[Renderer] a picture for the screen passes cannot be made: ") + SDL_GetError());
    return slot;
}

bool ScreenPasses::begin(const Camera& camera, const Letterbox::WindowRect& screen, Letterbox& inPicture) {
    if (!SDL_RenderTargetSupported(renderer_)) return false;
    width_ = std::max(1, static_cast<int>(std::lround(screen.w)));
    height_ = std::max(1, static_cast<int>(std::lround(screen.h)));
    if (!texture(picture_, SDL_TEXTUREACCESS_TARGET, width_, height_) || SDL_SetRenderTarget(renderer_, picture_) != 0)
        return false;
    SDL_SetRenderDrawColor(renderer_, channel(camera.backgroundColor.r), channel(camera.backgroundColor.g),
                           channel(camera.backgroundColor.b), 255);
    SDL_RenderClear(renderer_);
    inPicture = Letterbox(width_, height_);
    return true;
}

void ScreenPasses::finish(const Camera& camera, const PostProcessVolume* volume, const Letterbox::WindowRect& screen,
                          double seconds) {
    if (volume && volume->defocus() > 0) defocus(volume->defocus());
    if (camera.effects.blur.on) blur(camera.effects.blur.iterations, camera.effects.blur.downResolution);
    SDL_SetRenderTarget(renderer_, nullptr);
    warp(camera, volume, screen, seconds);
}

// The picture mixed with a small copy of itself stretched back smoothly, as much as it is out of focus.
void ScreenPasses::defocus(float amount) {
    if (!texture(soft_, SDL_TEXTUREACCESS_TARGET, std::max(1, width_ / kSoftShrink), std::max(1, height_ / kSoftShrink)))
        return;
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeLinear);
    SDL_SetRenderTarget(renderer_, soft_);
    SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
    SDL_SetRenderTarget(renderer_, picture_);
    SDL_SetTextureBlendMode(soft_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(soft_, SDL_ScaleModeLinear);
    SDL_SetTextureAlphaMod(soft_, channel(amount));
    SDL_RenderCopy(renderer_, soft_, nullptr, nullptr);
}

// The picture's pixels downsized and blurred as the headless blur does it, stretched back point by point.
void ScreenPasses::blur(int iterations, int downResolution) {
    Picture source{width_, height_, std::vector<std::uint8_t>(static_cast<std::size_t>(width_) * height_ * 4)};
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, source.rgba.data(), width_ * 4) != 0) {
        Log::warning(std::string("[Renderer] the picture cannot be read for the blur: ") + SDL_GetError());
        return;
    }
    const Picture small = PictureBlur::softened(source, iterations, downResolution);
    if (!texture(blurred_, SDL_TEXTUREACCESS_STREAMING, small.width, small.height)) return;
    SDL_UpdateTexture(blurred_, nullptr, small.rgba.data(), small.width * 4);
    SDL_SetTextureBlendMode(blurred_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(blurred_, SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_, blurred_, nullptr, nullptr);
}

void ScreenPasses::warp(const Camera& camera, const PostProcessVolume* volume, const Letterbox::WindowRect& screen,
                        double seconds) {
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeLinear);
    // The picture as it is; a warped grid goes over it, and where a rasteriser leaves a hairline
    // between two of its cells the picture shows rather than the bars.
    const SDL_FRect dst{screen.x, screen.y, screen.w, screen.h};
    SDL_RenderCopyF(renderer_, picture_, nullptr, &dst);
    const float ripple = camera.effects.displacement;
    if (ripple == 0 && !lensBends(volume)) return;
    const Vec2 margin{0.5f / static_cast<float>(width_), 0.5f / static_cast<float>(height_)};
    std::vector<SDL_Vertex> vertices;
    vertices.reserve((kWarpColumns + 1) * (kWarpRows + 1));
    for (int j = 0; j <= kWarpRows; ++j)
        for (int i = 0; i <= kWarpColumns; ++i) {
            const Vec2 at{static_cast<float>(i) / kWarpColumns, static_cast<float>(j) / kWarpRows};
            const Vec2 from = sourceOf(at, ripple, volume, seconds, margin);
            vertices.push_back({{screen.x + at.x * screen.w, screen.y + at.y * screen.h}, {255, 255, 255, 255}, {from.x, from.y}});
        }
    std::vector<int> indices;
    indices.reserve(kWarpColumns * kWarpRows * 6);
    for (int j = 0; j < kWarpRows; ++j)
        for (int i = 0; i < kWarpColumns; ++i) {
            const int a = j * (kWarpColumns + 1) + i, b = a + 1, c = a + kWarpColumns + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    SDL_RenderGeometry(renderer_, picture_, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace engine
