#pragma once
#include <string>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/Math.hpp"
#include "platform/engine/ui/PointerHandler.hpp"
#include "platform/engine/ui/RectTransform.hpp"

namespace game {

// The on-screen joystick: its base waits at `restPosition`, jumps to where the thumb goes down
// and goes back when it lifts; the knob follows the drag within `radius`, and the deflection is
// published as two named input axes. Each frame it moves
// the character up or down by a fixed step while the stick points that way.
class MovableJoystick : public engine::Component, public engine::PointerHandler {
public:
    // The highest and lowest y from which the character still takes a step up or down.
    static constexpr float kTopLimit = 1.5f;
    static constexpr float kBottomLimit = -2.07f;

    float _MoveSpeed = 0.08f;
    engine::ComponentHandle<engine::RectTransform> content;
    engine::ComponentHandle<engine::RectTransform> stick;
    engine::Handle _Player;
    engine::Handle _Controller;
    float _CharacterControl = 0;
    float radius = 100;
    // Where the base waits for the thumb, in interface units of the reference screen.
    engine::Vec2 restPosition{200, 260};
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";
    // The names the axes were registered under while the joystick is enabled ("" when not).
    std::string horizontalVirtualAxis;
    std::string verticalVirtualAxis;

    void onEnable() override;
    void onDisable() override;
    void update() override;

    void onPointerDown(const engine::PointerEvent& e) override;
    void onPointerDrag(const engine::PointerEvent& e) override;
    void onPointerUp(const engine::PointerEvent& e) override;

    // Puts the base at a screen point with the knob in its middle.
    void MoveTo(engine::Vec2 pos);
    // Takes the knob's offset from the base, in interface units.
    void UpdateVirtualAxes(engine::Vec2 value);
};

}  // namespace game
