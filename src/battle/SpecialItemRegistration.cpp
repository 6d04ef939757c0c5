/*
 * Gives content access by name to the special item's button and to its cut-in effect. Both types
 * go into the shared component registry, each with its data as fields and its triggers as
 * operations.
 */
#include "battle/SpecialItemRegistration.hpp"

#include "battle/BlowStickController.hpp"
#include "battle/IgnoreParticleTimeScale.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "state/KindCatalogue.hpp"
#include "state/Score.hpp"

namespace game {

void registerSpecialItems() {
    auto& r = engine::ComponentRegistry::instance();
    using B = BlowStickController;
    // The normal, tutorial and debug presses are three separate operations, so the content of each
    // scene picks its variant by name. The capital letter in "OnTutorialCutinButton" is part of
    // the name.
    r.add<B>("BlowStickController")
        .field("_TargetObj", &B::_TargetObj)
        .field("_CutInEffect", &B::_CutInEffect)
        .field("_PlaySortie02", &B::_PlaySortie02)
        .field("_CutinStart_Flag", &B::_CutinStart_Flag)
        .field("_UsedItem_Flag", &B::_UsedItem_Flag)
        .field("_CutInEnd", &B::_CutInEnd)
        .op("onCutinButton", &B::onCutinButton)
        .op("OnTutorialCutinButton", &B::OnTutorialCutinButton)
        .op("onDebugCutinButton", &B::onDebugCutinButton)
        .op("StartTapTimeCount", &B::StartTapTimeCount)
        .op("StartCutIn", &B::StartCutIn);
    using I = IgnoreParticleTimeScale;
    // _Score and _Kinds are two separate fields, so content sets the points table and the kind
    // catalogue independently. EneAllErase and ItemMayo can each be called by name.
    r.add<I>("IgnoreParticleTimeScale")
        .field("_Score", &I::_Score)
        .field("_Kinds", &I::_Kinds)
        .field("_ParticleSystemRoot", &I::_ParticleSystemRoot)
        .field("_CutInExplosion", &I::_CutInExplosion)
        .field("_ActiveSceneName", &I::_ActiveSceneName)
        .op("EneAllErase", &I::EneAllErase)
        .op("ItemMayo", &I::ItemMayo);
}

}  // namespace game
