/*
 * Runs the DJ from its creation to its destruction. Creation gathers the components it works with,
 * start-up begins the theme, and a hit, a boundary or the screen-clearing call all lead into one
 * removal routine. That routine shuts the DJ down first, hides it after a first wait and destroys
 * it after a second. The flag it raises is what start-up tests before playing the theme.
 */
#include "opponents/EneDJConfig.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "opponents/EneRandomMoveConfig.hpp"
#include "opponents/KindOfTag.hpp"
#include "opponents/TemplateCopies.hpp"
#include "platform/engine/Animator.hpp"
#include "platform/engine/LoadContext.hpp"
#include "platform/engine/Physics.hpp"
#include "platform/engine/SpriteRenderer.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "state/KindCatalogue.hpp"

namespace game {

void EneDJConfig::checkKind(EneDJConfig& dj, engine::LoadContext& ctx) {
    // A missing record or an unknown tag already fails in here, so only the number and the shot
    // effect remain to be tested.
    const Kind& kind = KindOfTag::require(dj._Kinds, dj, ctx);
    if (!kind.number()) ctx.fail("the kind \"" + kind.tag() + "\" of records/Kinds.json has no enemy number to count it by");
    if (kind.shot() != ShotEffect::Defeats)
        ctx.fail("the kind \"" + kind.tag() + "\" of records/Kinds.json needs \"shot\": \"defeats\", or no shot scores the DJ");
}

// The DJ may be shot in the physics step before its start-up: what its removal needs is taken
// when it is made, and a DJ already on its way out never starts its theme.
void EneDJConfig::onCreate() {
    musicManager(_AudioBgmManager);
    _EneNomalController = get<engine::Animator>();
    _AudioPlayer = get<engine::CuePlayer>();
    _EneRandomMoveConfig = get<EneRandomMoveConfig>();
}

void EneDJConfig::start() {
    if (removing_) return;
    if (AudioBgmManager* music = _AudioBgmManager.get()) music->PlayInTkgBgm();
}

void EneDJConfig::onTriggerEnter(engine::GameObject& other) {
    if (other.compareTag("Player_Bullet_01") || other.compareTag("Player_Invincible") ||
        other.compareTag("Player_Bullet_02")) {
        if (_AudioPlayer) _AudioPlayer->play(kHitCue);
        createCopy(world(), _DamageEffect, transform().position(), transform().rotation());
        DestroyEneObj();
    } else if (other.compareTag("Respawn")) {
        // Leaving by the boundary takes the same removal, but with neither cue nor effect.
        DestroyEneObj();
    }
}

void EneDJConfig::CutinDestroy() { DestroyEneObj(); }

void EneDJConfig::DestroyEneObj() { startRoutine(removal()); }

engine::Routine EneDJConfig::removal() {
    removing_ = true;
    if (AudioBgmManager* music = _AudioBgmManager.get()) music->StopInTkgBgm();
    if (engine::GameObject* effect = _DjEffect.get()) effect->setActive(false);
    // The wander loop reads this flag only between moves, so a move already under way is not cut
    // short here.
    if (_EneRandomMoveConfig) _EneRandomMoveConfig->_Move_Flag = false;
    if (_EneNomalController) _EneNomalController->setBool("Flag_isDestroy", true);
    // The object lives on through both waits below; without its collider, later physics steps
    // report no contacts for it.
    if (auto* collider = get<engine::Collider2D>()) collider->setEnabled(false);
    if (auto* body = get<engine::Body2D>()) body->setVelocity({0, 0});
    co_await engine::seconds(0);
    if (auto* picture = get<engine::SpriteRenderer>()) picture->setEnabled(false);
    // The call is optional: with no operation set, the removal simply carries on.
    if (_DisableBlackPanel.operation) _DisableBlackPanel.invoke(world());
    co_await engine::seconds(kRemovalSeconds);
    world().destroy(gameObject());
}

}  // namespace game
