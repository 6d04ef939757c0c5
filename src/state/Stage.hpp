#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.hpp"
#include "state/Enemy.hpp"

namespace game {

class Stage;

}  // namespace game

// A stage object of the stage list; every field is required and the rank limits must keep
// rank_S ≥ rank_A ≥ rank_B.
template <>
struct engine::FieldCodec<game::Stage> {
    static void read(const nlohmann::json& j, game::Stage& v, LoadContext& ctx);
};

namespace game {

// One stage: what the stage select shows of it, which enemies its result lists, and its bonus,
// rank and points rules. Read-only content.
class Stage {
public:
    const engine::SpriteRef& StageSprite() const { return stageSprite; }
    // The stage number in at least three digits ("001").
    std::string StageID() const;
    const std::string& StageName() const { return stageName; }
    const std::string& StageDifficulty() const { return stageDifficulty; }
    const std::string& StageDescription() const { return stageDescription; }
    // The kinds the result screen lists, in display order.
    const std::vector<Enemy>& StageEnemies() const { return stageEnemies; }
    // Defeats over StageEnemies that make a perfect sortie (paid only on an exact match).
    std::int32_t TotalEnemyCount() const { return totalEnemyCount; }
    std::int32_t PerfectBonus() const { return perfectBonus; }
    std::int32_t NoDamageBonus() const { return noDamageBonus; }
    // The time bonus is paid below this battle time (seconds) …
    float TimeBonusEnableTime() const { return timeBonusEnableTime; }
    // … as TimeBonusEnableTime ÷ time × TimeBonusAddScore.
    float TimeBonusAddScore() const { return timeBonusAddScore; }
    std::int32_t Rank_S() const { return rank_S; }
    std::int32_t Rank_A() const { return rank_A; }
    std::int32_t Rank_B() const { return rank_B; }
    // Points ("pt") earned per defeat over StageEnemies.
    float AddDefeatScoreToPiyotama() const { return addDefeatScoreToPiyotama; }

    // 'S', 'A', 'B' or 'C' for a final score, by this stage's limits.
    char rankOf(std::int32_t score) const;

private:
    friend struct engine::FieldCodec<Stage>;

    engine::SpriteRef stageSprite;
    std::int32_t stageID = 0;
    std::string stageName;
    std::string stageDifficulty;
    std::string stageDescription;
    std::vector<Enemy> stageEnemies;
    std::int32_t totalEnemyCount = 0;
    std::int32_t perfectBonus = 0;
    std::int32_t noDamageBonus = 0;
    float timeBonusEnableTime = 0;
    float timeBonusAddScore = 0;
    std::int32_t rank_S = 0;
    std::int32_t rank_A = 0;
    std::int32_t rank_B = 0;
    float addDefeatScoreToPiyotama = 10;
};

}  // namespace game
