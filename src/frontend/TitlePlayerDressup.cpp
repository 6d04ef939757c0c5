/*
 * Passes the saved costume number to the animator on the same object, at start and whenever
 * OnchangeTitlePlayer is called.
 */
#include "frontend/TitlePlayerDressup.hpp"

#include "platform/engine/Animator.hpp"
#include "platform/engine/ComponentRegistry.hpp"
#include "state/SaveData.hpp"

namespace game {

void TitlePlayerDressup::OnchangeTitlePlayer() {
    auto* animator = get<engine::Animator>();
    if (!animator) return;
    // Set before play, so the restarted state begins with the new number.
    animator->setInteger("DressupID", SaveData::of(world()).activeDressup().get());
    animator->play("wait");
}

void TitlePlayerDressup::registerType() {
    engine::ComponentRegistry::instance()
        .add<TitlePlayerDressup>("TitlePlayerDressup")
        .op("OnchangeTitlePlayer", &TitlePlayerDressup::OnchangeTitlePlayer);
}

}  // namespace game
