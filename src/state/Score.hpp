#pragma once
#include <cstdint>
#include <memory>

#include "platform/engine/FieldCodec.hpp"
#include "state/KindCatalogue.hpp"

namespace game {

class Score;

}  // namespace game

// The file records/Score.json: {"type": "Score", "kinds": "record:Kinds"}; the points are the
// kinds' own.
template <>
struct engine::FieldCodec<game::Score> {
    static void read(const nlohmann::json& j, game::Score& v, LoadContext& ctx);
};

// Components bind it from "record:Score".
template <>
struct engine::AssetKind<game::Score> {
    static constexpr const char* kind = "record";
};

namespace game {

// Points per defeat of each enemy kind, by number. One shared, read-only instance.
class Score {
public:
    // The points of an enemy number; 0 for a number that names no kind.
    std::int32_t points(int enemyNumber) const { return kinds().points(enemyNumber); }
    // The kinds the points come from; none for a record that was never loaded.
    const KindCatalogue& kinds() const;

    std::int32_t EnemyId001() const { return points(1); }
    std::int32_t EnemyId002() const { return points(2); }
    std::int32_t EnemyId003() const { return points(3); }
    std::int32_t EnemyId004() const { return points(4); }
    std::int32_t EnemyId005() const { return points(5); }
    std::int32_t EnemyId006() const { return points(6); }
    std::int32_t EnemyId007() const { return points(7); }
    std::int32_t EnemyId008() const { return points(8); }
    std::int32_t EnemyId009() const { return points(9); }
    std::int32_t EnemyId010() const { return points(10); }
    std::int32_t EnemyId011() const { return points(11); }
    std::int32_t EnemyId012() const { return points(12); }
    std::int32_t EnemyId101() const { return points(101); }
    std::int32_t EnemyId102() const { return points(102); }
    std::int32_t EnemyId103() const { return points(103); }
    std::int32_t EnemyId104() const { return points(104); }
    std::int32_t EnemyId105() const { return points(105); }
    std::int32_t EnemyId201() const { return points(201); }
    std::int32_t EnemyId301() const { return points(301); }

private:
    friend struct engine::FieldCodec<Score>;

    std::shared_ptr<const KindCatalogue> kinds_;
};

}  // namespace game
