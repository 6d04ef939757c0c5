/*
 * Steps the object by a fixed distance per physics tick, using only the sign of the vertical axis,
 * and shows the joystick interface while that axis is not zero.
 */
#include "battle/PlayerController.hpp"

#include "platform/engine/Input.hpp"
#include "platform/engine/World.hpp"

namespace game {

void PlayerController::fixedUpdate() {
    const float v = world().input().axes().raw(kVerticalAxis);
    engine::Transform& t = transform();
    // The limit is tested before the step, so the object can end one step beyond it: from 2.75 a
    // step of 0.1 reaches 2.85, and the next tick refuses to go higher.
    if (v > 0 && t.position().y <= kTopLimit) t.translate({0, _MoveSpeed, 0});
    if (v < 0 && t.position().y >= kBottomLimit) t.translate({0, -_MoveSpeed, 0});
    if (engine::GameObject* ui = _JoyStickUI.get()) ui->setActive(v != 0);
}

}  // namespace game
