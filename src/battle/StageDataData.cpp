/*
 * Reads one stage row from JSON; unlike the table around it, it reads its keys without first
 * checking that they exist.
 */
#include "battle/StageDataData.hpp"

#include "state/RecordFields.hpp"

void engine::FieldCodec<game::StageDataData>::read(const nlohmann::json& j, game::StageDataData& v, LoadContext& ctx) {
    game::RecordFields fields(j, ctx);
    // The codec is a friend of the row and fills the private fields directly.
    fields.read("id", v.id);
    fields.read("name", v.name);
    fields.read("difficulty", v.difficulty);
    fields.read("description", v.description);
    fields.rejectOthers();
}
