/*
 * Turns an object's tag into its kind, or fails the load with a message saying what is missing.
 */
#include "opponents/KindOfTag.hpp"

#include "platform/engine/Component.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/LoadContext.hpp"
#include "state/KindCatalogue.hpp"

namespace game {

const Kind& KindOfTag::require(const std::shared_ptr<const KindCatalogue>& kinds, const engine::Component& owner,
                               engine::LoadContext& ctx) {
    // Both checks count on `fail` not returning: the code after each one dereferences the pointer
    // just tested.
    if (!kinds) ctx.fail("expected the kinds' record \"record:Kinds\"");
    const std::string& tag = owner.gameObject().tag();
    const Kind* kind = kinds->withTag(tag);
    if (!kind) ctx.fail("records/Kinds.json has no kind with this object's tag \"" + tag + "\"");
    return *kind;
}

}  // namespace game
