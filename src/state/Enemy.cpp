/*
 * Reads an enemy entry of a result list and checks its number against the kind catalogue.
 */
#include "state/Enemy.hpp"

#include "state/KindCatalogue.hpp"
#include "state/NumberText.hpp"
#include "state/RecordFields.hpp"

namespace game {

std::string Enemy::EnemyID() const { return NumberText::zeroPadded(enemyID, 3); }

}  // namespace game

void engine::FieldCodec<game::Enemy>::read(const nlohmann::json& j, game::Enemy& v, LoadContext& ctx) {
    game::RecordFields fields(j, ctx);
    fields.read("enemyID", v.enemyID);
    // The number has to be read first, as it is looked up here. An absent catalogue is reported
    // like an unknown number, and withNumber is then not called.
    const auto kinds = ctx.asset("record", "Kinds").as<game::KindCatalogue>();
    if (!kinds || !kinds->withNumber(v.enemyID))
        fields.fail("enemyID", "no enemy kind has the number " + std::to_string(v.enemyID) + " in records/Kinds.json");
    fields.read("enemyName", v.enemyName);
    fields.read("enemyType", v.enemyType);
    fields.read("resultSprite", v.resultSprite);
    fields.rejectOthers();
}
