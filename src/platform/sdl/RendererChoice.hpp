#pragma once
#include <filesystem>
#include <string>

namespace engine {

// Which of SDL's 2D renderers the window takes. Where a machine has no graphics device, OpenGL
// is Mesa's software rasteriser, whose context and shaders cost a fifth of a second at start
// and about 30 MB of private memory, to draw this game's frames about as fast as SDL's own
// software renderer; so `Auto` takes the software renderer there. SDL_RENDER_DRIVER, when set,
// names the driver instead of `Auto`.
class RendererChoice {
public:
    enum class Kind { Auto, Software, Accelerated };

    // What the window asks SDL for.
    enum class Request { SdlDecides, Software, AcceleratedElseSoftware };
    static Request request(Kind asked, bool driverNamedBySdlHint, bool graphicsDevice);

    // Whether this machine shows a graphics device a GPU driver would open (Linux device
    // nodes under `devices`, normally /dev); elsewhere every machine is taken to have one.
    static bool hasGraphicsDevice(const std::filesystem::path& devices);
};

}  // namespace engine
