#pragma once
#include <vector>

#include "platform/services/Dispatcher.hpp"
#include "platform/services/ScreenCapture.hpp"
#include "platform/sdl/Letterbox.hpp"

struct SDL_Renderer;

namespace engine {

// Screen capture of the window: a request waits for the end of the frame, when the renderer has
// drawn everything; the game screen (without the letterbox bars) is then written as a PNG. The
// file appears complete or not at all: it is written beside its place and renamed.
class SdlScreenCapture : public services::ScreenCapture {
public:
    explicit SdlScreenCapture(services::Dispatcher dispatch);
    void capture(const std::filesystem::path& file, ResultCallback done) override;

    // Called by the renderer after drawing a frame and before showing it.
    void finishFrame(SDL_Renderer* renderer, const Letterbox& letterbox);
    bool pending() const { return !requests_.empty(); }

private:
    struct Request {
        std::filesystem::path file;
        ResultCallback done;
    };
    bool save(SDL_Renderer* renderer, const Letterbox& letterbox, const std::filesystem::path& file) const;

    services::Dispatcher dispatch_;
    std::vector<Request> requests_;
};

}  // namespace engine
