/*
 * Turns the thumb's offset from the base into a clamped deflection and stores it in two input axes
 * and in `_CharacterControl`. The pointer handlers only change that stored state; update reads it
 * every frame, so the character keeps moving while the thumb rests without sending events.
 * Enabling claims the axis names and disabling gives them back.
 */
#include "battle/MovableJoystick.hpp"

#include "platform/engine/Input.hpp"
#include "platform/engine/World.hpp"

namespace game {

void MovableJoystick::onEnable() {
    auto& axes = world().input().axes();
    // A refused name leaves the stored one empty, and UpdateVirtualAxes and onDisable then skip
    // that axis.
    if (axes.add(horizontalAxisName)) horizontalVirtualAxis = horizontalAxisName;
    if (axes.add(verticalAxisName)) verticalVirtualAxis = verticalAxisName;
    if (content) {
        content->setSize({2 * radius, 2 * radius});
        if (stick) stick->gameObject().setParent(&content->gameObject());
    }
    MoveTo(restPosition);
}

void MovableJoystick::onDisable() {
    // Only the names this joystick registered: another one may own an axis of the same name.
    auto& axes = world().input().axes();
    if (!horizontalVirtualAxis.empty()) axes.remove(horizontalVirtualAxis);
    if (!verticalVirtualAxis.empty()) axes.remove(verticalVirtualAxis);
    horizontalVirtualAxis.clear();
    verticalVirtualAxis.clear();
}

void MovableJoystick::MoveTo(engine::Vec2 pos) {
    if (!content) return;
    content->setScreenPosition(pos);
    if (stick) stick->setScreenPosition(content->screenRect().center());
}

void MovableJoystick::onPointerDown(const engine::PointerEvent& e) { MoveTo(e.position); }

void MovableJoystick::onPointerDrag(const engine::PointerEvent& e) {
    if (!content) return;
    UpdateVirtualAxes(e.position - content->screenPosition());
}

void MovableJoystick::onPointerUp(const engine::PointerEvent&) {
    // A zero offset clears the axes and `_CharacterControl`; MoveTo alone would put the knob back
    // and leave the character moving.
    UpdateVirtualAxes({0, 0});
    MoveTo(restPosition);
}

void MovableJoystick::UpdateVirtualAxes(engine::Vec2 value) {
    // With radius 100, an offset of (300, 400) has length 500 and shrinks to (60, 80), which is
    // published as 0.6 and 0.8.
    if (const float length = value.length(); length > radius) value = value * (radius / length);
    if (content && stick) stick->setScreenPosition(content->screenPosition() + value);
    const engine::Vec2 axis = radius > 0 ? value / radius : engine::Vec2{};
    auto& axes = world().input().axes();
    if (!horizontalVirtualAxis.empty()) axes.set(horizontalVirtualAxis, axis.x);
    if (!verticalVirtualAxis.empty()) axes.set(verticalVirtualAxis, axis.y);
    _CharacterControl = axis.y;
}

void MovableJoystick::update() {
    // The limits are tested before the step, so the character may end one step beyond them.
    if (engine::GameObject* player = _Player.get()) {
        engine::Transform& t = player->transform();
        if (t.position().y <= kTopLimit && _CharacterControl > 0) t.translate({0, _MoveSpeed, 0});
        if (t.position().y >= kBottomLimit && _CharacterControl < 0) t.translate({0, -_MoveSpeed, 0});
    }
    // A purely sideways deflection counts as no control here, since only the vertical part is
    // stored.
    if (engine::GameObject* controller = _Controller.get()) controller->setActive(_CharacterControl != 0);
}

}  // namespace game
