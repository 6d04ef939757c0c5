#pragma once
#include <string>
#include <string_view>

#include "platform/engine/audio/AudioTypes.hpp"

namespace engine {

// The audio middleware as the game sees it: named cues of the cue sheet played on cue players.
// Audio runs in real time: update() takes the unscaled frame time, so music plays on through a
// paused battle.
class AudioEngine {
public:
    virtual ~AudioEngine() = default;

    virtual CuePlayerId createPlayer(std::string name) = 0;
    // Stops the player's playbacks and forgets it; later calls with its id do nothing.
    virtual void destroyPlayer(CuePlayerId player) = 0;

    // Starts the cue on the player at once; a player plays any number of cues together. A cue
    // the sheet lacks plays nothing and gives the empty handle. An action cue acts on the live
    // playbacks of the cues it names, on any player.
    virtual CueHandle play(CuePlayerId player, std::string_view cue) = 0;
    // Stops every playback of the player, action cues included.
    virtual void stopPlayer(CuePlayerId player) = 0;

    virtual CueStatus status(CueHandle playback) const = 0;
    // Stopping a Removed playback does nothing.
    virtual void stop(CueHandle playback) = 0;
    // Holds the playback where it is, at once.
    virtual void pause(CueHandle playback) = 0;
    // Brings a paused playback back at full level, at once, cancelling any fade.
    virtual void resume(CueHandle playback) = 0;
    // True once paused, by handle or by a pause cue (also while that cue is still fading it out).
    virtual bool isPaused(CueHandle playback) const = 0;

    // Categories "BGM" and "SE"; volumes 0–1, for playing and later cues alike. Any other
    // category name is a programming error (std::invalid_argument).
    virtual void setCategoryVolume(std::string_view category, float volume) = 0;
    virtual float categoryVolume(std::string_view category) const = 0;

    // A named continuous control of one player's playbacks; 0 until set.
    virtual void setControl(CuePlayerId player, std::string_view name, float value) = 0;
    virtual float control(CuePlayerId player, std::string_view name) const = 0;

    // Placement for the cues the player starts from now on.
    virtual void setPan(CuePlayerId player, CuePan pan) = 0;
    virtual CuePan pan(CuePlayerId player) const = 0;

    // One callback for the sequence events of every playing cue; a new registration replaces it.
    // Events are delivered from update(), never from inside play().
    virtual void setSequenceEventCallback(SequenceEventCallback callback, std::string separator) = 0;

    // Advances every playback by the real frame time: fades, sequence events, ends.
    virtual void update(float unscaledDt) = 0;
};

}  // namespace engine
