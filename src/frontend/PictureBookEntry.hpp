#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/FieldCodec.hpp"

namespace game {

// One page of the picture book: the entry number ("007"; empty for the player side), how many
// defeats open its profile, its name and its profile text.
struct PictureBookEntry {
    std::string id;
    std::int32_t unlock = 0;
    std::string name;
    std::string description;
};

}  // namespace game

// {"id": "007", "unlock": 150, "name": …, "description": …}; an enemy entry needs a three-digit id
// and an unlock count of at least 1, a player-side entry has neither.
template <>
struct engine::FieldCodec<game::PictureBookEntry> {
    static void read(const nlohmann::json& j, game::PictureBookEntry& v, LoadContext& ctx);
    static nlohmann::json write(const game::PictureBookEntry& v) {
        return {{"id", v.id}, {"unlock", v.unlock}, {"name", v.name}, {"description", v.description}};
    }
};
