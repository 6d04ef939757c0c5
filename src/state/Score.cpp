/*
 * Loads the score record and hands out its kind catalogue.
 */
#include "state/Score.hpp"

#include "state/RecordFields.hpp"

namespace game {

const KindCatalogue& Score::kinds() const {
    // Lets the function return a valid reference even while kinds_ is null.
    static const KindCatalogue none;
    return kinds_ ? *kinds_ : none;
}

}  // namespace game

void engine::FieldCodec<game::Score>::read(const nlohmann::json& j, game::Score& v, LoadContext& ctx) {
    game::RecordFields fields(j, ctx);
    fields.read("kinds", v.kinds_);
    // The field can be present yet leave the pointer empty.
    if (!v.kinds_) fields.fail("kinds", "the points come from the kinds: \"record:Kinds\"");
    fields.rejectOthers();
}
