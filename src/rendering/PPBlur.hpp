#pragma once
#include <cstdint>

#include "platform/engine/Component.hpp"

namespace game {

// A camera effect: while enabled, the camera of its object shows its picture downsized (halved
// DownResolution times), blurred Iterations times and stretched back to the screen; with 0
// iterations the downsized picture goes straight back.
class PPBlur : public engine::Component {
public:
    std::int32_t Iterations = 1;
    std::int32_t DownResolution = 1;

    void onEnable() override { publish(); }
    // Settings changed while it runs reach the camera in the same frame.
    void update() override { publish(); }
    void onDisable() override;

private:
    void publish();
};

}  // namespace game
