#pragma once
#include <string_view>

#include "platform/engine/Component.hpp"
#include "platform/engine/audio/AudioTypes.hpp"

namespace engine {

class AudioEngine;

// The cue source of an object: its sounds play on one player of the world's AudioEngine, named
// after the object. The player is made on first use, so siblings may use it from their own
// onCreate; it stops and goes with the object. Without an AudioEngine it plays nothing.
class CuePlayer : public Component {
public:
    CueHandle play(std::string_view cue);
    // Stops every playback of this player.
    void stop();
    void setControl(std::string_view name, float value);
    void setPan(CuePan pan);
    // The engine-side player, or the empty id when the world has no audio.
    CuePlayerId id();

    void onDestroy() override;

private:
    AudioEngine* engine();

    AudioEngine* engine_ = nullptr;
    CuePlayerId id_;
};

}  // namespace engine
