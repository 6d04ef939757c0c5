/*
 * Fills a stage list from the record's `stages` field, then has the reader reject leftover fields.
 */
#include "state/StageReference.hpp"

#include "state/RecordFields.hpp"

void engine::FieldCodec<game::StageReference>::read(const nlohmann::json& j, game::StageReference& v, LoadContext& ctx) {
    game::RecordFields fields(j, ctx);
    fields.read("stages", v.stages);
    fields.rejectOthers();
}
