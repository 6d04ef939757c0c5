/*
 * Forwards cue calls to the world's AudioEngine under one player id. Each call goes through
 * engine(), which looks up the service and creates the player once it is found; a failed lookup is
 * not remembered, so the next call tries again.
 */
#include "platform/engine/audio/CuePlayer.hpp"

#include "platform/engine/World.hpp"
#include "platform/engine/audio/AudioEngine.hpp"

namespace engine {

AudioEngine* CuePlayer::engine() {
    if (!engine_) {
        engine_ = world().service<AudioEngine>();
        if (engine_) id_ = engine_->createPlayer(gameObject().name());
    }
    return engine_;
}

CuePlayerId CuePlayer::id() {
    engine();
    return id_;
}

CueHandle CuePlayer::play(std::string_view cue) {
    AudioEngine* audio = engine();
    return audio ? audio->play(id_, cue) : CueHandle{};
}

void CuePlayer::stop() {
    if (AudioEngine* audio = engine()) audio->stopPlayer(id_);
}

void CuePlayer::setControl(std::string_view name, float value) {
    if (AudioEngine* audio = engine()) audio->setControl(id_, name, value);
}

void CuePlayer::setPan(CuePan pan) {
    if (AudioEngine* audio = engine()) audio->setPan(id_, pan);
}

void CuePlayer::onDestroy() {
    // Reads the field, not engine(), which would create a player only to destroy it.
    if (engine_) engine_->destroyPlayer(id_);
    engine_ = nullptr;
    id_ = {};
}

}  // namespace engine
