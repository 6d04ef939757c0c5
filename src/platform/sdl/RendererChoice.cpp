/*
 * Turns the asked kind, the hint and the presence of a graphics device into what SDL is asked for.
 */
#include "platform/sdl/RendererChoice.hpp"

#include <system_error>

namespace engine {

RendererChoice::Request RendererChoice::request(Kind asked, bool driverNamedBySdlHint, bool graphicsDevice) {
    switch (asked) {
        case Kind::Software: return Request::Software;
        case Kind::Accelerated: return Request::AcceleratedElseSoftware;
        case Kind::Auto: break;
    }
    // Reached only for Auto, so an explicit kind outranks the hint, and the hint outranks the
    // device test.
    if (driverNamedBySdlHint) return Request::SdlDecides;
    return graphicsDevice ? Request::AcceleratedElseSoftware : Request::Software;
}

bool RendererChoice::hasGraphicsDevice(const std::filesystem::path& devices) {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    // With ec a missing dri folder does not throw: the loop has no entries and the nvidia0 test
    // follows.
    for (const auto& entry : std::filesystem::directory_iterator(devices / "dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("card") || name.starts_with("renderD")) return true;
    }
    // NVIDIA's own driver without its DRM module shows only these.
    return std::filesystem::exists(devices / "nvidia0", ec);
#else
    (void)devices;
    return true;
#endif
}

}  // namespace engine
