#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/FieldCodec.hpp"
#include "state/EnemyType.hpp"

namespace game {

class Enemy;

}  // namespace game

// An enemy entry of a stage's result list: {"enemyID": 7, "enemyName": …, "enemyType": "Normal",
// "resultSprite": "sprite:…"}. The number must be one of the kinds of
// records/Kinds.json.
template <>
struct engine::FieldCodec<game::Enemy> {
    static void read(const nlohmann::json& j, game::Enemy& v, LoadContext& ctx);
};

namespace game {

// One enemy kind as a stage's result screen lists it. Read-only content.
class Enemy {
public:
    // The enemy number in at least three digits ("007"); the result screen reads it back as the
    // defeat-array index and shows an extra decoration for "103".
    std::string EnemyID() const;
    const std::string& EnemyName() const { return enemyName; }
    EnemyType Enemy_Type() const { return enemyType; }
    const engine::SpriteRef& ResultSprite() const { return resultSprite; }

private:
    friend struct engine::FieldCodec<Enemy>;

    std::int32_t enemyID = 0;
    std::string enemyName;
    EnemyType enemyType = EnemyType::Normal;
    engine::SpriteRef resultSprite;
};

}  // namespace game
