/*
 * Reads one kind from its JSON entry, checks that its parts fit together, and tells which of its
 * spawn operations create a new object. The order of reading matters: the templates give the
 * default operation count, and the theme must be there before its stage is checked.
 */
#include "state/Kind.hpp"

#include <algorithm>

#include "state/RecordFields.hpp"

namespace game {

// An unpooled kind creates on every operation, a pooled one only for the numbers in created_: with
// [2], operation 2 creates and operation 1 does not.
bool Kind::creates(int n) const {
    return !pooled_ || std::find(created_.begin(), created_.end(), n) != created_.end();
}

}  // namespace game

void engine::FieldCodec<game::Kind>::read(const nlohmann::json& j, game::Kind& v, LoadContext& ctx) {
    game::RecordFields fields(j, ctx);
    fields.readOptional("tag", v.tag_);
    // Read into a local, so that number_ stays empty when the field is left out.
    int number = 0;
    if (fields.readOptional("number", number)) {
        // Three digits name it in tags, keys and fields; the defeat array has room for no more.
        if (number < 1 || number > 309) fields.fail("number", "an enemy number lies in 1 … 309");
        v.number_ = number;
    }
    if (fields.readOptional("points", v.points_) && v.points_ < 0) fields.fail("points", "must not be negative");
    fields.readOptional("shot", v.shot_);
    fields.readOptional("list", v.list_);
    fields.readOptional("operations", v.operations_);
    fields.readOptional("templates", v.templates_);
    // The default is one operation per template. The field may raise it but not lower it: 3
    // templates allow a count of 5, not 2.
    v.operationCount_ = static_cast<int>(v.templates_.size());
    if (fields.readOptional("operationCount", v.operationCount_) &&
        v.operationCount_ < static_cast<int>(v.templates_.size()))
        fields.fail("operationCount", "there is an operation for every template, so at least " +
                                          std::to_string(v.templates_.size()));
    // KindCatalogue::operation cuts off the last three characters as the number, so a name ending
    // in "1000" would be read as number 0 of a stem ending in "1".
    if (v.operationCount_ > 999) fields.fail("operationCount", "operations are numbered with three digits");
    if (v.operations_.empty() != v.list_.empty())
        fields.fail(v.list_.empty() ? "list" : "operations", "a spawn list has both a field name and operations");
    // The count covers the templates too, so this one test catches both templates and a bare count
    // without operations.
    if (v.operations_.empty() && v.operationCount_ > 0)
        fields.fail("templates", "templates are placed through operations: name them with \"list\" and \"operations\"");
    fields.readOptional("pooled", v.pooled_);
    fields.readOptional("created", v.created_);
    fields.readOptional("theme", v.theme_);
    int stage = 0;
    if (fields.readOptional("themeStage", stage)) {
        if (stage < 0) fields.fail("themeStage", "a stage index is 0 or more");
        if (v.theme_.name.empty()) fields.fail("themeStage", "a theme plays at a stage only when there is a \"theme\"");
        v.themeStage_ = stage;
    }
    std::int32_t hitPoints = 0;
    if (fields.readOptional("hitPoints", hitPoints)) {
        // The boss's gauge shrinks by its full width divided by these.
        if (hitPoints < 1) fields.fail("hitPoints", "a boss has at least 1 hit point");
        v.hitPoints_ = hitPoints;
    }
    if (v.tag_.empty() && !v.number_ && v.operations_.empty())
        fields.fail("tag", "a kind needs a tag, a number or a spawn list");
    fields.rejectOthers();
}
