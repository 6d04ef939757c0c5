#pragma once
#include <array>

#include "platform/engine/Component.hpp"
#include "platform/engine/FieldCodec.hpp"

namespace engine {
class SpriteRenderer;
}  // namespace engine

namespace game {

// A stage-3 fish that swims to the left after a wait; `ReverseLeft` only mirrors its picture.
// Runs once in an object's life, from start-up.
class Stage3Fish : public engine::Component {
public:
    enum class MoveDirection { Left, ReverseLeft };

    MoveDirection _MoveDirection = MoveDirection::Left;
    float _WaitMoveTime = 0;
    float _move_speed = 0;  // as authored; the swim is scaled from it
    engine::SpriteRenderer* _Picture = nullptr;  // taken at start-up

    void start() override;

private:
    engine::Routine EneMoveDirection();

    float flightSpeed_ = 0;
};

}  // namespace game

template <>
struct engine::EnumNames<game::Stage3Fish::MoveDirection> {
    static constexpr std::array names{"Left", "ReverseLeft"};
};
