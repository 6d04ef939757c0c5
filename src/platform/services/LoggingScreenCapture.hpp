#pragma once
#include <vector>

#include "platform/services/Dispatcher.hpp"
#include "platform/services/ScreenCapture.hpp"

namespace services {

// Screen capture without a window: writes nothing, logs the request, keeps it for tests and
// reports that nothing was saved.
class LoggingScreenCapture : public ScreenCapture {
public:
    explicit LoggingScreenCapture(Dispatcher dispatch);
    void capture(const std::filesystem::path& file, ResultCallback done) override;
    const std::vector<std::filesystem::path>& requests() const { return requests_; }

private:
    Dispatcher dispatch_;
    std::vector<std::filesystem::path> requests_;
};

}  // namespace services
