/*
 * Plays the egg animation on an overlay that outlives its scene. OnTransitionAnimation sets the
 * flag, keeps the overlay, starts the animation and stops the music; the animation's events then
 * do the rest. The overlay has to be kept before EventLoadShopScene runs, or it would go with the
 * old scene.
 */
#include "frontend/RecipeTransition.hpp"

#include "audio/AudioBgmManager.hpp"
#include "audio/ManagerLookup.hpp"
#include "platform/engine/Log.hpp"
#include "platform/engine/StaticRegistry.hpp"
#include "platform/engine/World.hpp"
#include "platform/engine/audio/CuePlayer.hpp"
#include "state/SceneNames.hpp"

namespace game {

void RecipeTransition::start() {
    musicManager(_AudioBgmManager);
    if (!_DontDestroyObj) engine::Log::error("RecipeTransition \"" + gameObject().path() + "\" has no _DontDestroyObj");
}

void RecipeTransition::OnTransitionAnimation() {
    setShopFromTitle(1);
    // Kept only once the animation runs: an overlay that was never played goes with its scene
    // rather than piling up in every later one.
    if (engine::GameObject* overlay = _DontDestroyObj.get()) world().keepAcrossScenes(*overlay);
    if (engine::Animator* animator = _Animator.get())
        animator->play(kAnimationState);
    else
        engine::Log::error("RecipeTransition \"" + gameObject().path() + "\" has no animator to play");
    if (AudioBgmManager* m = musicManager(_AudioBgmManager)) m->StopBgm();
}

void RecipeTransition::PlaySeEggAnimation() {
    if (engine::CuePlayer* player = get<engine::CuePlayer>()) player->play(kEggSound);
}

// The scene loaded here is the picture book, not the shop.
void RecipeTransition::EventLoadShopScene() { world().loadScene(kPictureBookScene); }

// Needed because a kept overlay is no longer removed by a scene change.
void RecipeTransition::EventDestroyObj() {
    if (engine::GameObject* overlay = _DontDestroyObj.get()) world().destroy(*overlay);
}

}  // namespace game
