/*
 * Plays named sound-effect cues through a CuePlayer on the same object. onCreate() must claim the
 * shared slot before it fetches that player, and instance() later finds the manager through the
 * same slot. The public methods each pass one fixed cue name to play(), which stays silent when no
 * player was found.
 */
#include "audio/AudioSeManager.hpp"

#include "platform/engine/Log.hpp"
#include "platform/engine/audio/CuePlayer.hpp"

namespace game {

AudioSeManager* AudioSeManager::instance() {
    engine::GameObject* o = SeInstance();
    return o ? o->get<AudioSeManager>() : nullptr;
}

void AudioSeManager::registerStatics() { _SeInstance.registerStatic("AudioSeManager._SeInstance"); }

void AudioSeManager::onCreate() {
    // adopt() has already asked the world to destroy a later copy, so that copy leaves without
    // looking for a player or logging an error.
    if (!_SeInstance.adopt(gameObject())) return;
    _AudioPlayer = get<engine::CuePlayer>();
    if (!_AudioPlayer) engine::Log::error("AudioSeManager \"" + gameObject().path() + "\" has no CuePlayer");
}

void AudioSeManager::PlaySeUICommon() { play("SE_UI_Common"); }
void AudioSeManager::PlaySeUIDecision() { play("SE_UI_Decision"); }
void AudioSeManager::PlaySeUICancel() { play("SE_UI_Cancel"); }
void AudioSeManager::PlaySeUIBeep() { play("SE_UI_Beep"); }
void AudioSeManager::PlaySeUIEggPad() { play("SE_UI_EggPad"); }
void AudioSeManager::PlaySeUICursor() { play("SE_UI_Cursor"); }
void AudioSeManager::PlaySeUIEnable() { play("SE_UI_Enable"); }
void AudioSeManager::PlaySeInCutInEffect() { play("SE_In_CutIn_Start"); }
void AudioSeManager::PlaySeInGetStar() { play("SE_In_Item_01"); }
void AudioSeManager::PlaySeInGetHeart() { play("SE_In_Item_02"); }
void AudioSeManager::PlaySeInGetShield() { play("SE_In_Item_03"); }
void AudioSeManager::PlaySeInGetParotorin() { play("SE_In_Item_04"); }
void AudioSeManager::PlaySeInGameFinish() { play("SE_In_UI_Finish"); }

void AudioSeManager::play(const char* cue) {
    if (_AudioPlayer) _AudioPlayer->play(cue);
}

}  // namespace game
