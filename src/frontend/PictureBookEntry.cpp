/*
 * Reads one picture book entry from JSON and checks the extra values that an enemy needs.
 */
#include "frontend/PictureBookEntry.hpp"

#include <algorithm>
#include <cctype>

void engine::FieldCodec<game::PictureBookEntry>::read(const nlohmann::json& j, game::PictureBookEntry& v, LoadContext& ctx) {
    if (!j.is_object() || !j.contains("name") || !j.contains("description")) ctx.fail("expected {\"name\", \"description\"} and for an enemy \"id\", \"unlock\"");
    FieldCodec<std::string>::read(j["name"], v.name, ctx);
    FieldCodec<std::string>::read(j["description"], v.description, ctx);
    // Without an id the entry is complete here, and id and unlock keep their previous values.
    if (!j.contains("id")) return;
    FieldCodec<std::string>::read(j["id"], v.id, ctx);
    // The number stays text, so "004" passes while "4" fails; unsigned char keeps isdigit within
    // its valid range.
    if (v.id.size() != 3 || !std::all_of(v.id.begin(), v.id.end(), [](unsigned char c) { return std::isdigit(c); }))
        ctx.fail("an entry number has three digits, got \"" + v.id + "\"");
    if (!j.contains("unlock")) ctx.fail("an enemy entry needs its \"unlock\" count");
    FieldCodec<std::int32_t>::read(j["unlock"], v.unlock, ctx);
    if (v.unlock < 1) ctx.fail("an unlock count is at least 1, got " + std::to_string(v.unlock));
}
