/*
 * Reads the stage table from JSON, taking each known key only if it is present and then rejecting
 * the rest.
 */
#include "battle/StageData.hpp"

#include "state/RecordFields.hpp"

void engine::FieldCodec<game::StageData>::read(const nlohmann::json& j, game::StageData& v, LoadContext& ctx) {
    game::RecordFields fields(j, ctx);
    if (j.contains("SheetName")) fields.read("SheetName", v.SheetName);
    if (j.contains("WorksheetName")) fields.read("WorksheetName", v.WorksheetName);
    if (j.contains("dataArray")) fields.read("dataArray", v.dataArray);
    // Comes after the reads, so that the keys taken above count as known; a misspelt key is
    // refused and not silently ignored.
    fields.rejectOthers();
}
