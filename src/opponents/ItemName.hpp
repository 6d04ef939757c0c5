#pragma once
#include <array>

#include "platform/engine/FieldCodec.hpp"

namespace game {

// The pickup a gimmick releases; the number is also the 1-based slot of its template.
enum class ItemName { None, ShootingStar, Shield, Recovery, Duvivozar };

}  // namespace game

template <>
struct engine::EnumNames<game::ItemName> {
    static constexpr std::array names{"None", "ShootingStar", "Shield", "Recovery", "Duvivozar"};
};
