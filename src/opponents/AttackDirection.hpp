#pragma once
#include <array>

#include "platform/engine/FieldCodec.hpp"

namespace game {

// An ordinary enemy's one shot: none, or the 1st, 2nd or 3rd bullet template of its
// EneBasicSetting.
enum class AttackDirection { None, Normal, Straight, Tricky };

}  // namespace game

template <>
struct engine::EnumNames<game::AttackDirection> {
    static constexpr std::array names{"None", "Normal", "Straight", "Tricky"};
};
