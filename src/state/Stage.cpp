#include "state/Stage.hpp"

#include <set>

#include "state/NumberText.hpp"
#include "state/RankLetter.hpp"
#include "state/RecordFields.hpp"

namespace game {

std::string Stage::StageID() const { return NumberText::zeroPadded(stageID, 3); }

char Stage::rankOf(std::int32_t score) const { return RankLetter::of(score, rank_S, rank_A, rank_B); }

}  // namespace game

void engine::FieldCodec<game::Stage>::read(const nlohmann::json& j, game::Stage& v, LoadContext& ctx) {
    // Every field may be left out and then keeps its default (the member's initial value).
    game::RecordFields fields(j, ctx);
    fields.readOptional("stageSprite", v.stageSprite);
    fields.readOptional("stageID", v.stageID);
    fields.readOptional("stageName", v.stageName);
    fields.readOptional("stageDifficulty", v.stageDifficulty);
    fields.readOptional("stageDescription", v.stageDescription);
    fields.readOptional("stageEnemies", v.stageEnemies);
    // A kind listed twice would be counted twice towards the perfect bonus and the points.
    std::set<std::string> listed;
    for (const auto& enemy : v.stageEnemies)
        if (!listed.insert(enemy.EnemyID()).second) fields.fail("stageEnemies", "enemy " + enemy.EnemyID() + " is listed twice");
    fields.readOptionalNonNegative("totalEnemyCount", v.totalEnemyCount);
    fields.readOptionalNonNegative("perfectBonus", v.perfectBonus);
    fields.readOptionalNonNegative("noDamageBonus", v.noDamageBonus);
    fields.readOptionalNonNegative("timeBonusEnableTime", v.timeBonusEnableTime);
    fields.readOptionalNonNegative("timeBonusAddScore", v.timeBonusAddScore);
    fields.readOptionalNonNegative("rank_S", v.rank_S);
    fields.readOptionalNonNegative("rank_A", v.rank_A);
    fields.readOptionalNonNegative("rank_B", v.rank_B);
    // Ranks are tested from the top, so a higher rank must not need less.
    if (v.rank_A > v.rank_S)
        fields.fail("rank_A", "rank_A (" + std::to_string(v.rank_A) + ") is above rank_S (" + std::to_string(v.rank_S) + ")");
    if (v.rank_B > v.rank_A)
        fields.fail("rank_B", "rank_B (" + std::to_string(v.rank_B) + ") is above rank_A (" + std::to_string(v.rank_A) + ")");
    fields.readOptionalNonNegative("addDefeatScoreToPiyotama", v.addDefeatScoreToPiyotama);
    fields.rejectOthers();
}
