#pragma once
#include <cstdint>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/ui/Text.hpp"

namespace game {

// A small development display: the frame rate, the play time so far, and a button that steps
// the game speed through 2×, 3× and back to 1×.
class InGameDebugSystem : public engine::Component {
public:
    engine::ComponentHandle<engine::Text> _FpsCountText;
    engine::ComponentHandle<engine::Text> _TimeCountText;
    engine::ComponentHandle<engine::Text> _BtnText;
    float _TimeCount = 0;
    std::int32_t _BtnType = 0;

    void onCreate() override;
    void update() override;
    void onGameSpeed();
};

}  // namespace game
