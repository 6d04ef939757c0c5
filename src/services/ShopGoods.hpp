#pragma once
#include <cstdint>
#include <string>

#include "platform/engine/FieldCodec.hpp"

namespace game {

// One thing the shop sells: its title (the confirmation shows it and it decides what is bought),
// the item or costume id it gives and its price in points.
struct ShopGoods {
    std::string title;
    std::int32_t id = 0;
    std::int32_t price = 0;
};

}  // namespace game

// {"title": "しょうゆ", "id": 1, "price": 300}; the id must be positive and the price at least 0.
template <>
struct engine::FieldCodec<game::ShopGoods> {
    static void read(const nlohmann::json& j, game::ShopGoods& v, LoadContext& ctx);
    static nlohmann::json write(const game::ShopGoods& v) { return {{"title", v.title}, {"id", v.id}, {"price", v.price}}; }
};
