/*
 * Defines the enemy variants and their names.
 */
#pragma once
#include <array>
#include <cstdint>

#include "platform/engine/FieldCodec.hpp"

namespace game {

// Variant of an enemy kind.
enum class EnemyType : std::int32_t { Normal = 0, DiffColor1 = 1, DiffColor2 = 2, Boss = 3, RareBoss = 4 };

}  // namespace game

template <>
struct engine::EnumNames<game::EnemyType> {
    // In the order of the enum's values: Boss is 3, so its name is names[3].
    static constexpr std::array names{"Normal", "DiffColor1", "DiffColor2", "Boss", "RareBoss"};
};
