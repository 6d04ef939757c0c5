#pragma once
#include <string>

#include "audio/PersistentInstance.hpp"
#include "platform/engine/Component.hpp"

namespace engine {
class CuePlayer;
}

namespace game {

// The persistent sound-effect player for interface sounds and a few battle sounds. The same
// single-instance rule as the music manager; reach it through SeInstance().
class AudioSeManager : public engine::Component {
public:
    static inline PersistentInstance _SeInstance;
    static engine::GameObject* SeInstance() { return _SeInstance.get(); }
    // The manager of the instance, or nullptr before the first scene made one.
    static AudioSeManager* instance();

    void onCreate() override;

    void PlaySeUICommon();
    void PlaySeUIDecision();
    void PlaySeUICancel();
    void PlaySeUIBeep();
    void PlaySeUIEggPad();
    void PlaySeUICursor();
    void PlaySeUIEnable();
    void PlaySeInCutInEffect();
    void PlaySeInGetStar();
    void PlaySeInGetHeart();
    void PlaySeInGetShield();
    void PlaySeInGetParotorin();
    void PlaySeInGameFinish();

    static void registerStatics();

private:
    void play(const char* cue);

    engine::CuePlayer* _AudioPlayer = nullptr;
};

}  // namespace game
