#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/FieldCodec.hpp"

namespace game {

class Kind;

}  // namespace game

// One entry of records/Kinds.json. Every field but one of "tag", "number" or "operations" may be
// left out:
//   {"tag": "Ene004_MrSushi", "number": 4, "points": 200, "shot": "defeats",
//    "list": "_Ene004_MrSushi", "operations": "Ene004MrSushi",
//    "templates": ["template:enemies/Ene004_MrSushi", …], "created": [], "theme": "cue:…", "themeStage": 0,
//    "hitPoints": 40}
template <>
struct engine::FieldCodec<game::Kind> {
    static void read(const nlohmann::json& j, game::Kind& v, LoadContext& ctx);
};

namespace game {

// What a player's shot does on touching an object of a kind.
enum class ShotEffect { Passes, Defeats, Stops };

// One kind of thing the battle meets: an enemy kind, a boss, a stage gimmick. Which parts it has
// says what it takes part in: a tag to be recognised in contacts, a number to be scored and
// counted, a spawn list to be placed by the stage scripts, a theme to be heard.
class Kind {
public:
    const std::string& tag() const { return tag_; }
    // The enemy number: defeat-array index, defeat counter key and points field.
    std::optional<int> number() const { return number_; }
    std::int32_t points() const { return points_; }
    ShotEffect shot() const { return shot_; }
    // The spawner's field that lists the templates, e.g. "_Ene004_MrSushi".
    const std::string& list() const { return list_; }
    // The stem of the spawn operations, e.g. "Ene004MrSushi" for "Ene004MrSushi001".
    const std::string& operations() const { return operations_; }
    // How many spawn operations there are: at least one per template.
    int operationCount() const { return operationCount_; }
    const std::vector<engine::TemplateRef>& templates() const { return templates_; }
    // Operation n places a new object instead of a pooled copy.
    bool creates(int n) const;
    // The music of its battle, and the stage index whose boss battle plays it.
    const engine::CueRef& theme() const { return theme_; }
    std::optional<int> themeStage() const { return themeStage_; }
    // The hits a boss of this kind takes before it falls.
    std::optional<std::int32_t> hitPoints() const { return hitPoints_; }

private:
    friend struct engine::FieldCodec<Kind>;

    std::string tag_;
    std::optional<int> number_;
    std::int32_t points_ = 0;
    ShotEffect shot_ = ShotEffect::Passes;
    std::string list_;
    std::string operations_;
    int operationCount_ = 0;
    std::vector<engine::TemplateRef> templates_;
    bool pooled_ = true;
    std::vector<int> created_;
    engine::CueRef theme_;
    std::optional<int> themeStage_;
    std::optional<std::int32_t> hitPoints_;
};

}  // namespace game

template <>
struct engine::EnumNames<game::ShotEffect> {
    static constexpr std::array names{"passes", "defeats", "stops"};
};
