#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace game {

// Moves its object up and down on every physics tick by the registered "Vertical" axis, a mover
// a scene may use beside or instead of the joystick's own.
class PlayerController : public engine::Component {
public:
    static constexpr const char* kVerticalAxis = "Vertical";
    static constexpr float kTopLimit = 2.75f;
    static constexpr float kBottomLimit = -4.0f;

    engine::Handle _JoyStickUI;
    float _MoveSpeed = 0.1f;

    void fixedUpdate() override;
};

}  // namespace game
