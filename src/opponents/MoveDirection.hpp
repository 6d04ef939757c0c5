#pragma once
#include <array>
#include <optional>

#include "platform/engine/FieldCodec.hpp"
#include "platform/engine/Math.hpp"

namespace game {

// The fixed flight directions shared by enemies, enemy bullets and item carriers.
enum class MoveDirection { Stop, Left, Right, Up, Down, LeftUp, RightUp, LeftDown, RightDown, ItemUp };

// The unscaled velocity a direction stands for (x to the right, y upwards). The vectors are not
// normalised, so a diagonal is √2 times as fast as a straight direction. A number outside the
// table gives nothing.
std::optional<engine::Vec2> directionVector(MoveDirection direction);

// Bullets and item carriers fly by the same table without its last entry, `ItemUp`.
std::optional<engine::Vec2> flightDirectionVector(MoveDirection direction);

}  // namespace game

template <>
struct engine::EnumNames<game::MoveDirection> {
    static constexpr std::array names{"Stop",   "Left",    "Right",    "Up",        "Down",
                                      "LeftUp", "RightUp", "LeftDown", "RightDown", "ItemUp"};
};
