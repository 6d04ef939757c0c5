#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/FieldCodec.hpp"

namespace game {
class StageDataData;
}

// One row object of the stage table: {"id", "name", "difficulty", "description"}, all required.
template <>
struct engine::FieldCodec<game::StageDataData> {
    static void read(const nlohmann::json& j, game::StageDataData& v, LoadContext& ctx);
};

namespace game {

// One row of the stage table, one per stage in stage-index order.
class StageDataData {
public:
    std::int32_t Id() const { return id; }
    void Id(std::int32_t v) { id = v; }
    const std::string& Name() const { return name; }
    void Name(std::string v) { name = std::move(v); }
    const std::string& Difficulty() const { return difficulty; }
    void Difficulty(std::string v) { difficulty = std::move(v); }
    const std::string& Description() const { return description; }
    void Description(std::string v) { description = std::move(v); }

private:
    friend struct engine::FieldCodec<StageDataData>;

    std::int32_t id = 0;
    std::string name;
    std::string difficulty;   // not read at run time
    std::string description;  // not read at run time
};

}  // namespace game
