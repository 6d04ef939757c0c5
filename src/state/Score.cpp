#include "state/Score.hpp"

#include "state/RecordFields.hpp"

namespace game {

std::int32_t Score::points(int enemyNumber) const {
    const auto index = EnemyNumbers::indexOf(enemyNumber);
    return index ? points_[*index] : 0;
}

}  // namespace game

void engine::FieldCodec<game::Score>::read(const nlohmann::json& j, game::Score& v, LoadContext& ctx) {
    game::RecordFields fields(j, ctx);
    for (std::size_t i = 0; i < game::EnemyNumbers::all.size(); ++i)
        fields.readNonNegative("_EnemyId" + game::EnemyNumbers::digits(game::EnemyNumbers::all[i]), v.points_[i]);
    fields.rejectOthers();
}
