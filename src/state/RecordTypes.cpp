/*
 * Keeps one process-wide table of record parsers and picks one by the "type" string of a JSON
 * file.
 */
#include "state/RecordTypes.hpp"

namespace game {

RecordTypes& RecordTypes::instance() {
    static RecordTypes types;
    return types;
}

engine::AssetRef RecordTypes::load(const nlohmann::json& file, engine::LoadContext& ctx) const {
    ctx.field = "type";
    if (!file.is_object()) ctx.fail("a record file is an object {\"type\": …, fields …}");
    if (!file.contains("type") || !file["type"].is_string()) ctx.fail("missing the record type, a string");
    const std::string type = file["type"].get<std::string>();
    const auto parser = parsers_.find(type);
    if (parser == parsers_.end()) {
        std::string known;
        for (const auto& [name, read] : parsers_) known += (known.empty() ? "" : ", ") + name;
        ctx.fail("unknown record type \"" + type + "\" (known: " + known + ")");
    }
    ctx.object = type;
    // RecordFields takes ctx.field as its path prefix; left at "type", errors would read
    // "type.kinds".
    ctx.field.clear();
    nlohmann::json fields = file;
    // Removed from a copy, because a reader that ends with rejectOthers would refuse "type" as
    // unknown.
    fields.erase("type");
    return parser->second(fields, ctx);
}

}  // namespace game
