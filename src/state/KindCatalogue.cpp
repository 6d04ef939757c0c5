/*
 * Looks kinds up by tag, number, operation name, template or stage, and checks on loading that the
 * keys are unique. Each lookup walks the kinds in file order and takes the first match, so the
 * checks in read are what make a key's answer unambiguous. The pointers handed out lead into
 * kinds_ and hold only while that vector is unchanged.
 */
#include "state/KindCatalogue.hpp"

#include <algorithm>
#include <cctype>
#include <set>

#include "state/NumberText.hpp"
#include "state/RecordFields.hpp"

namespace game {
namespace {

// The number of an operation from its last three characters, when they are digits.
std::optional<int> operationNumber(std::string_view digits) {
    // Leading zeros are accepted: "012" gives 12. "000" gives 0, which operation turns down.
    if (digits.size() != 3) return std::nullopt;
    int n = 0;
    for (char c : digits) {
        // The cast is needed because isdigit is undefined for negative char values.
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
        n = n * 10 + (c - '0');
    }
    return n;
}

}  // namespace

const engine::TemplateRef* KindCatalogue::SpawnOperation::templateRef() const {
    const auto& list = kind->templates();
    // Numbers start at 1, list positions at 0. The operation count may exceed the list: with 3
    // templates, operation 5 has index 4 and gives nullptr, as an empty reference does.
    const auto index = static_cast<std::size_t>(number - 1);
    return index < list.size() && !list[index].empty() ? &list[index] : nullptr;
}

const Kind* KindCatalogue::withTag(std::string_view tag) const {
    // A kind without a tag holds an empty one, so an empty search would match the first such kind.
    if (tag.empty()) return nullptr;
    auto it = std::find_if(kinds_.begin(), kinds_.end(), [tag](const Kind& k) { return k.tag() == tag; });
    return it == kinds_.end() ? nullptr : &*it;
}

const Kind* KindCatalogue::withNumber(int number) const {
    // An empty optional never equals an int, so kinds without a number are passed over.
    auto it = std::find_if(kinds_.begin(), kinds_.end(), [number](const Kind& k) { return k.number() == number; });
    return it == kinds_.end() ? nullptr : &*it;
}

std::optional<KindCatalogue::SpawnOperation> KindCatalogue::operation(std::string_view name) const {
    // A name needs three digits and at least one character of stem; this also keeps size() - 3
    // from wrapping below zero.
    if (name.size() < 4) return std::nullopt;
    const auto number = operationNumber(name.substr(name.size() - 3));
    const std::string_view stem = name.substr(0, name.size() - 3);
    for (const Kind& k : kinds_)
        if (!k.operations().empty() && k.operations() == stem && number && *number >= 1 && *number <= k.operationCount())
            return SpawnOperation{&k, *number};
    return std::nullopt;
}

std::optional<KindCatalogue::SpawnOperation> KindCatalogue::operationPlacing(const engine::TemplateRef& ref) const {
    for (const Kind& k : kinds_) {
        const auto& list = k.templates();
        auto it = std::find(list.begin(), list.end(), ref);
        // The third template belongs to operation 3. That operation exists because Kind's codec
        // demands a count no smaller than the list.
        if (it != list.end()) return SpawnOperation{&k, static_cast<int>(it - list.begin()) + 1};
    }
    return std::nullopt;
}

std::vector<std::string> KindCatalogue::operationNames() const {
    std::vector<std::string> out;
    // A kind without operations has a count of 0 by the rules of Kind's codec, so it adds no
    // names.
    for (const Kind& k : kinds_)
        for (int n = 1; n <= k.operationCount(); ++n) out.push_back(k.operations() + NumberText::zeroPadded(n, 3));
    return out;
}

std::optional<int> KindCatalogue::defeatedBy(std::string_view tag) const {
    const Kind* k = withTag(tag);
    if (!k || k->shot() != ShotEffect::Defeats) return std::nullopt;
    // Still empty for a kind that shots defeat but that has no number.
    return k->number();
}

std::int32_t KindCatalogue::points(int number) const {
    const Kind* k = withNumber(number);
    return k ? k->points() : 0;
}

const engine::CueRef* KindCatalogue::bossTheme(int stage) const {
    auto it = std::find_if(kinds_.begin(), kinds_.end(), [stage](const Kind& k) { return k.themeStage() == stage; });
    return it == kinds_.end() ? nullptr : &it->theme();
}

}  // namespace game

void engine::FieldCodec<game::KindCatalogue>::read(const nlohmann::json& j, game::KindCatalogue& v, LoadContext& ctx) {
    game::RecordFields fields(j, ctx);
    fields.read("kinds", v.kinds_);
    // Values already met in earlier kinds. Empty or absent ones are not entered, so several kinds
    // may lack the same part. A repeat makes insert return false in second, and the error names
    // the later kind, such as "kinds[3].tag" for the fourth.
    std::set<std::string> tags, lists, stems;
    std::set<int> numbers, themeStages;
    for (std::size_t i = 0; i < v.kinds_.size(); ++i) {
        const game::Kind& k = v.kinds_[i];
        const std::string at = "kinds[" + std::to_string(i) + "].";
        if (!k.tag().empty() && !tags.insert(k.tag()).second) fields.fail(at + "tag", "another kind has the tag \"" + k.tag() + "\"");
        if (k.number() && !numbers.insert(*k.number()).second)
            fields.fail(at + "number", "another kind has the number " + std::to_string(*k.number()));
        if (!k.list().empty() && !lists.insert(k.list()).second) fields.fail(at + "list", "another kind has the list \"" + k.list() + "\"");
        if (k.themeStage() && !themeStages.insert(*k.themeStage()).second)
            fields.fail(at + "themeStage", "another kind's theme plays at stage " + std::to_string(*k.themeStage()));
        if (!k.operations().empty() && !stems.insert(k.operations()).second)
            fields.fail(at + "operations", "another kind has the operations \"" + k.operations() + "\"");
    }
    fields.rejectOthers();
}
