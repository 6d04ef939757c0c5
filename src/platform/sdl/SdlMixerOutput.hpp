#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioOutput.hpp"

struct Mix_Chunk;

namespace engine {

class AssetCatalog;

// Makes the cue engine's voices audible on SDL_mixer: each voice one mixer channel. Effects (WAV)
// are loaded on first use and let go when a new scene no longer names them; songs (Ogg Vorbis)
// are read from their files as they play, so none is held decoded. Works on any device SDL opens, its dummy driver
// included; without a device, or for a sound whose file is missing (logged once), the voice is
// silent and the cue engine still keeps its time.
class SdlMixerOutput : public AudioOutput {
public:
    explicit SdlMixerOutput(const AssetCatalog& catalog);
    ~SdlMixerOutput() override;
    SdlMixerOutput(const SdlMixerOutput&) = delete;
    SdlMixerOutput& operator=(const SdlMixerOutput&) = delete;

    void start(CueHandle voice, const Cue& cue, float gain, CuePan pan) override;
    void setGain(CueHandle voice, float gain) override;
    void setPaused(CueHandle voice, bool paused) override;
    void stop(CueHandle voice) override;
    // A further factor on a voice's gain (its player's control value), 0–1.
    void setDim(CueHandle voice, float factor);

    // Lets go of the loaded sounds whose names are not in keep and that no channel is playing.
    void releaseExcept(const std::set<std::string>& keep);
    // Sounds held in memory.
    std::size_t loadedCount() const;

    bool deviceOpen() const { return open_; }
    // The voices now sounding on a channel.
    std::size_t voiceCount() const { return voices_.size(); }
    // The mixer's volume (0–128) of a voice's channel, -1 when the voice has none.
    int channelVolume(CueHandle voice) const;
    bool channelPaused(CueHandle voice) const;

private:
    struct Voice {
        int channel = -1;
        float gain = 1;
        float dim = 1;
    };
    Mix_Chunk* chunk(const std::string& sound);
    // Starts a song streamed on the channel; false when it cannot be, and it is loaded instead.
    bool startStream(int channel, const std::string& sound, bool loop);
    Voice* find(CueHandle voice);
    const Voice* find(CueHandle voice) const;
    int freeChannel();
    void applyVolume(const Voice& v) const;

    const AssetCatalog& catalog_;
    bool open_ = false;
    std::vector<std::uint8_t> silence_;
    Mix_Chunk* silentChunk_ = nullptr;  // what a streamed song's channel plays under it
    std::map<std::string, Mix_Chunk*> chunks_;  // missing files are kept as nullptr
    std::map<std::uint64_t, Voice> voices_;
    std::vector<std::uint64_t> channelOwner_;  // the voice each channel last started
};

}  // namespace engine
