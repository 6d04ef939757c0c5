/*
 * Checks a JSON record's shape and stops loading with the path of the offending field.
 */
#include "state/RecordFields.hpp"

namespace game {

RecordFields::RecordFields(const nlohmann::json& object, engine::LoadContext& ctx)
    : object_(object), ctx_(ctx), base_(ctx.field) {
    if (!object.is_object()) ctx.fail("expected an object, got " + std::string(object.type_name()));
}

void RecordFields::fail(const std::string& name, const std::string& problem) {
    at(name);
    ctx_.fail(problem);
}

void RecordFields::rejectOthers() {
    // known_ holds only the names asked for so far, so an earlier call would reject valid fields.
    for (const auto& [name, value] : object_.items())
        if (!known_.count(name)) fail(name, "unknown field");
}

}  // namespace game
