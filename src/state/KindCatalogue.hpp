#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/FieldCodec.hpp"
#include "state/Kind.hpp"

namespace game {

class KindCatalogue;

}  // namespace game

// The file records/Kinds.json: {"type": "KindCatalogue", "kinds": [ … ]}. Tags, numbers, spawn
// lists and operation stems are each unique.
template <>
struct engine::FieldCodec<game::KindCatalogue> {
    static void read(const nlohmann::json& j, game::KindCatalogue& v, LoadContext& ctx);
};

// Components bind it from "record:Kinds".
template <>
struct engine::AssetKind<game::KindCatalogue> {
    static constexpr const char* kind = "record";
};

namespace game {

// Every kind of thing the battle meets, as content lists them. One shared, read-only instance
// that the spawner, the shots, the points and the counters all consult.
class KindCatalogue {
public:
    // One spawn operation: the n-th (1-based) of a kind's operations.
    struct SpawnOperation {
        const Kind* kind;
        int number;
        // The template it places; nullptr when the list is too short.
        const engine::TemplateRef* templateRef() const;
        bool creates() const { return kind->creates(number); }
    };

    const std::vector<Kind>& kinds() const { return kinds_; }
    const Kind* withTag(std::string_view tag) const;
    const Kind* withNumber(int number) const;
    // "Ene004MrSushi002" gives the second operation of the kind whose stem is "Ene004MrSushi".
    std::optional<SpawnOperation> operation(std::string_view name) const;
    // The operation whose template is this one (its first, where several use it).
    std::optional<SpawnOperation> operationPlacing(const engine::TemplateRef& ref) const;
    // Every operation name, kind by kind, in order.
    std::vector<std::string> operationNames() const;

    // The enemy number that a player's shot defeats on touching the tag.
    std::optional<int> defeatedBy(std::string_view tag) const;
    std::int32_t points(int number) const;
    // The theme of the boss battle of a stage; nullptr when no kind has one for it.
    const engine::CueRef* bossTheme(int stage) const;

private:
    friend struct engine::FieldCodec<KindCatalogue>;

    std::vector<Kind> kinds_;
};

}  // namespace game
