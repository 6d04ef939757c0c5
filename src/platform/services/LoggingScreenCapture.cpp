/*
 * Records each request and answers false through the dispatcher, so the callback does not run
 * inside capture(). The constructor refuses an empty dispatcher, which would otherwise fail only
 * when a result is due.
 */
#include "platform/services/LoggingScreenCapture.hpp"

#include <stdexcept>

#include "platform/engine/Log.hpp"

namespace services {

LoggingScreenCapture::LoggingScreenCapture(Dispatcher dispatch) : dispatch_(std::move(dispatch)) {
    if (!dispatch_) throw std::invalid_argument("LoggingScreenCapture needs a dispatcher");
}

void LoggingScreenCapture::capture(const std::filesystem::path& file, ResultCallback done) {
    requests_.push_back(file);
    engine::Log::info("[ScreenCapture] no window to capture, " + file.string() + " not written");
    if (done) dispatch_([done = std::move(done)] { done(false); });
}

}  // namespace services
