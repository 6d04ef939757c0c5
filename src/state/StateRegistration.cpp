/*
 * Registers the state layer with the engine: the record types first, then the asset kind that
 * loads them, then the statics of the sortie record and the flag classes.
 */
#include "state/StateRegistration.hpp"

#include "platform/engine/AssetTypes.hpp"
#include "state/DebugFlags.hpp"
#include "state/FrontendFlags.hpp"
#include "state/KindCatalogue.hpp"
#include "state/RecordTypes.hpp"
#include "state/Score.hpp"
#include "state/SortieRecord.hpp"
#include "state/StageReference.hpp"

namespace game {

void registerState() {
    RecordTypes& types = RecordTypes::instance();
    types.add<StageReference>("StageReference");
    types.add<KindCatalogue>("KindCatalogue");
    types.add<Score>("Score");
    // The loader captures nothing and asks the `RecordTypes` singleton at each load, so the table
    // is consulted as it stands then.
    engine::AssetTypes::instance().add("record", "records", [](const nlohmann::json& file, engine::LoadContext& ctx) {
        return RecordTypes::instance().load(file, ctx);
    });
    SortieRecord::registerStatics();
    FrontendFlags::registerStatics();
    DebugFlags::registerStatics();
}

}  // namespace game
