#pragma once
#include <string>
#include <vector>

#include "battle/StageDataData.hpp"
#include "platform/engine/FieldCodec.hpp"

namespace game {
class StageData;
}

// The file records/StageData.json: {"type": "StageData", "SheetName", "WorksheetName",
// "dataArray": [rows]}; each field may be left out (empty).
template <>
struct engine::FieldCodec<game::StageData> {
    static void read(const nlohmann::json& j, game::StageData& v, LoadContext& ctx);
};

template <>
struct engine::AssetKind<game::StageData> {
    static constexpr const char* kind = "record";
};

namespace game {

// The stage table imported from a spreadsheet: one row per stage. Only the battle's log lines
// read it (the stage name).
class StageData {
public:
    static constexpr const char* kAssetName = "StageData";

    // Where the import took it from; kept for the import step, not read at run time.
    std::string SheetName;
    std::string WorksheetName;
    std::vector<StageDataData> dataArray;
};

}  // namespace game
