#pragma once
#include <filesystem>
#include <functional>

namespace services {

// Saves the frame being drawn to a PNG file once the frame is complete. done(saved) follows on
// the main thread in a later frame; the file exists when saved is true.
class ScreenCapture {
public:
    using ResultCallback = std::function<void(bool saved)>;
    virtual ~ScreenCapture() = default;
    virtual void capture(const std::filesystem::path& file, ResultCallback done) = 0;
};

}  // namespace services
