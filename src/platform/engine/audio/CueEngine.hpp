#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioEngine.hpp"
#include "platform/engine/audio/AudioOutput.hpp"
#include "platform/engine/audio/CueSheet.hpp"

namespace engine {

// Runs the cues of a sheet: playbacks last their cue's length (loops until stopped), action
// cues pause, resume or fade out the live playbacks of their targets, sequence events are
// reported as their time comes. With an output the sound cues are heard; without one the same
// timing runs silently (headless runs).
class CueEngine : public AudioEngine {
public:
    explicit CueEngine(CueSheet sheet, AudioOutput* output = nullptr);
    // Playbacks point into the engine's own sheet.
    CueEngine(const CueEngine&) = delete;
    CueEngine& operator=(const CueEngine&) = delete;

    CuePlayerId createPlayer(std::string name) override;
    void destroyPlayer(CuePlayerId player) override;
    CueHandle play(CuePlayerId player, std::string_view cue) override;
    void stopPlayer(CuePlayerId player) override;

    CueStatus status(CueHandle playback) const override;
    void stop(CueHandle playback) override;
    void pause(CueHandle playback) override;
    void resume(CueHandle playback) override;
    bool isPaused(CueHandle playback) const override;

    void setCategoryVolume(std::string_view category, float volume) override;
    float categoryVolume(std::string_view category) const override;

    void setControl(CuePlayerId player, std::string_view name, float value) override;
    float control(CuePlayerId player, std::string_view name) const override;

    void setPan(CuePlayerId player, CuePan pan) override;
    CuePan pan(CuePlayerId player) const override;

    void setSequenceEventCallback(SequenceEventCallback callback, std::string separator) override;

    void update(float unscaledDt) override;

    // How loud the playback is now (category volume × fade; 0 while held or once Removed).
    float level(CueHandle playback) const;
    const std::string& playerName(CuePlayerId player) const;
    const CueSheet& sheet() const { return sheet_; }

private:
    enum class WhenSilent { Nothing, Pause, Stop };
    struct Player {
        std::string name;
        CuePan pan;
        std::map<std::string, float, std::less<>> controls;
    };
    struct Playback {
        CueHandle handle;
        CuePlayerId player;
        const Cue* cue = nullptr;
        double elapsed = 0;
        bool held = false;  // paused: neither time nor fade advances
        float gain = 1, gainTarget = 1;
        bool fading = false;  // from fadeFrom to gainTarget over fadeTime
        float fadeFrom = 1;
        double fadeTime = 0, fadeElapsed = 0;
        WhenSilent whenSilent = WhenSilent::Nothing;
        std::size_t nextEvent = 0;
        double passStart = 0;  // elapsed time at which the current loop pass began
    };

    Playback* find(CueHandle h);
    const Playback* find(CueHandle h) const;
    float gainOf(const Playback& p) const;
    void sendGain(const Playback& p);
    void hold(Playback& p, bool on);
    void fadeTo(Playback& p, float target, float fade, WhenSilent then, std::vector<CueHandle>& ended);
    void settle(Playback& p, std::vector<CueHandle>& ended);
    void act(const Cue& action, std::vector<CueHandle>& ended);
    void collectEvents(Playback& p, std::vector<std::string>& fired) const;
    void end(CueHandle h);
    void endAll(const std::vector<CueHandle>& handles);

    CueSheet sheet_;
    AudioOutput* output_;
    std::map<CuePlayerId, Player> players_;
    std::map<std::uint64_t, Playback> playbacks_;  // the live ones, in start order
    std::map<std::string, float, std::less<>> volumes_{{"BGM", 1.0f}, {"SE", 1.0f}};
    SequenceEventCallback eventCallback_;
    std::string eventSeparator_ = "\t";
    std::uint32_t lastPlayer_ = 0;
    std::uint64_t lastPlayback_ = 0;
};

}  // namespace engine
