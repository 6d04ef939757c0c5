/*
 * Saves finished frames as PNG files. capture only queues a request; finishFrame, called with the
 * frame drawn but not yet shown, saves each one at once and hands its result to the dispatcher.
 * The picture covers just the reference screen, so its size in pixels follows the window's scale.
 */
#include "platform/sdl/SdlScreenCapture.hpp"

#include <cmath>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Log.hpp"
#include "platform/engine/ui/ReferenceScreen.hpp"

namespace engine {

SdlScreenCapture::SdlScreenCapture(services::Dispatcher dispatch) : dispatch_(std::move(dispatch)) {
    // finishFrame calls the dispatcher without a check, so an empty one is refused here.
    if (!dispatch_) throw std::invalid_argument("SdlScreenCapture needs a dispatcher");
}

void SdlScreenCapture::capture(const std::filesystem::path& file, ResultCallback done) {
    requests_.push_back({file, std::move(done)});
}

void SdlScreenCapture::finishFrame(SDL_Renderer* renderer, const Letterbox& letterbox) {
    std::vector<Request> requests;
    // Taking the list out first means that a capture asked for from a callback waits for the next
    // frame and does not disturb this loop.
    requests.swap(requests_);
    for (Request& r : requests) {
        const bool saved = save(renderer, letterbox, r.file);
        if (r.done) dispatch_([done = std::move(r.done), saved] { done(saved); });
    }
}

bool SdlScreenCapture::save(SDL_Renderer* renderer, const Letterbox& letterbox, const std::filesystem::path& file) const {
    const SDL_Rect area{static_cast<int>(std::lround(letterbox.offsetX())), static_cast<int>(std::lround(letterbox.offsetY())),
                        static_cast<int>(std::lround(ReferenceScreen::kWidth * letterbox.scale())),
                        static_cast<int>(std::lround(ReferenceScreen::kHeight * letterbox.scale()))};
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        Log::error(std::string("[ScreenCapture] no memory for the picture: ") + SDL_GetError());
        return false;
    }
    bool ok = SDL_RenderReadPixels(renderer, &area, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch) == 0;
    if (!ok) Log::error(std::string("[ScreenCapture] the frame cannot be read: ") + SDL_GetError());
    // Drawing leaves alpha as it blended; the picture is opaque.
    for (int y = 0; ok && y < shot->h; ++y) {
        // RGBA32 has the alpha as the fourth byte on every platform. Rows are stepped by pitch,
        // since they may be padded.
        auto* row = static_cast<Uint8*>(shot->pixels) + y * shot->pitch;
        for (int x = 0; x < shot->w; ++x) row[x * 4 + 3] = 255;
    }
    std::filesystem::path partial = file;
    // The picture is written under a side name and renamed when complete, so a failed write leaves
    // an earlier file of that name intact.
    partial += ".part";
    std::error_code ec;
    // An error here is not reported by itself; saving into the missing folder then fails and is
    // logged.
    if (ok && file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ok && IMG_SavePNG(shot, partial.c_str()) != 0) {
        Log::error("[ScreenCapture] " + file.string() + " cannot be written: " + IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    if (ok) {
        std::filesystem::rename(partial, file, ec);
        if (ec) Log::error("[ScreenCapture] " + file.string() + " cannot be written: " + ec.message());
        ok = !ec;
    }
    // The error code overload keeps remove from throwing, also when no partial file was made.
    if (!ok) std::filesystem::remove(partial, ec);
    else Log::info("[ScreenCapture] saved " + file.string());
    return ok;
}

}  // namespace engine
