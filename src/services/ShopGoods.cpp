/*
 * Reads one shop entry from JSON and checks its values after conversion: a price of 0 passes, an
 * id of 0 does not.
 */
#include "services/ShopGoods.hpp"

void engine::FieldCodec<game::ShopGoods>::read(const nlohmann::json& j, game::ShopGoods& v, LoadContext& ctx) {
    // Tested first because indexing a const JSON object does not check for a missing key.
    if (!j.is_object() || !j.contains("title") || !j.contains("id") || !j.contains("price"))
        ctx.fail("expected {\"title\", \"id\", \"price\"}");
    FieldCodec<std::string>::read(j["title"], v.title, ctx);
    FieldCodec<std::int32_t>::read(j["id"], v.id, ctx);
    FieldCodec<std::int32_t>::read(j["price"], v.price, ctx);
    if (v.title.empty()) ctx.fail("a shop title may not be empty");
    if (v.id <= 0) ctx.fail("a shop id must be 1 or more, got " + std::to_string(v.id));
    if (v.price < 0) ctx.fail("a price may not be negative, got " + std::to_string(v.price));
}
