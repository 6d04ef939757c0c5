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
    game::RecordFields fields(j, ctx);
    fields.read("stageSprite", v.stageSprite);
    fields.read("stageID", v.stageID);
    fields.read("stageName", v.stageName);
    fields.read("stageDifficulty", v.stageDifficulty);
    fields.read("stageDescription", v.stageDescription);
    fields.read("stageEnemies", v.stageEnemies);
    // A kind listed twice would be counted twice towards the perfect bonus and the points.
    std::set<std::string> listed;
    for (const auto& enemy : v.stageEnemies)
        if (!listed.insert(enemy.EnemyID()).second) fields.fail("stageEnemies", "enemy " + enemy.EnemyID() + " is listed twice");
    fields.readNonNegative("totalEnemyCount", v.totalEnemyCount);
    fields.readNonNegative("perfectBonus", v.perfectBonus);
    fields.readNonNegative("noDamageBonus", v.noDamageBonus);
    fields.readNonNegative("timeBonusEnableTime", v.timeBonusEnableTime);
    fields.readNonNegative("timeBonusAddScore", v.timeBonusAddScore);
    fields.readNonNegative("rank_S", v.rank_S);
    fields.readNonNegative("rank_A", v.rank_A);
    fields.readNonNegative("rank_B", v.rank_B);
    // Ranks are tested from the top, so a higher rank must not need less.
    if (v.rank_A > v.rank_S)
        fields.fail("rank_A", "rank_A (" + std::to_string(v.rank_A) + ") is above rank_S (" + std::to_string(v.rank_S) + ")");
    if (v.rank_B > v.rank_A)
        fields.fail("rank_B", "rank_B (" + std::to_string(v.rank_B) + ") is above rank_A (" + std::to_string(v.rank_A) + ")");
    fields.readNonNegative("addDefeatScoreToPiyotama", v.addDefeatScoreToPiyotama);
    fields.rejectOthers();
}
