#pragma once
#include <vector>

#include "platform/engine/FieldCodec.hpp"
#include "state/Stage.hpp"

namespace game {

class StageReference;

}  // namespace game

// The file records/StageReference.json: {"type": "StageReference", "stages": [ … ]}.
template <>
struct engine::FieldCodec<game::StageReference> {
    static void read(const nlohmann::json& j, game::StageReference& v, LoadContext& ctx);
};

// Components bind it from "record:StageReference".
template <>
struct engine::AssetKind<game::StageReference> {
    static constexpr const char* kind = "record";
};

namespace game {

// The stage list, in stage-index order: element i is the stage with index i. One shared,
// read-only instance.
class StageReference {
public:
    const std::vector<Stage>& Stages() const { return stages; }

private:
    friend struct engine::FieldCodec<StageReference>;

    std::vector<Stage> stages;
};

}  // namespace game
