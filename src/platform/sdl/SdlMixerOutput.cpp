/*
 * Plays cue voices on SDL_mixer channels and keeps two tables in step: voices_ leads from a voice
 * id to its channel, and channelOwner_ from a channel to the voice id it last started, 0 for none.
 * start takes a free channel, attaches a song stream or finds a loaded chunk, and sets volume and
 * panning before it plays. Later calls look the voice up by id and change nothing when it is not
 * listed, as is the case for every voice when no device could be opened.
 */
#include "platform/sdl/SdlMixerOutput.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/engine/Log.hpp"
#include "platform/sdl/AssetCatalog.hpp"
#include "platform/sdl/SongStream.hpp"

namespace engine {
namespace {

constexpr int kFirstChannels = 32;
constexpr std::size_t kSilenceBytes = 4096;

void fillFromSong(int, void* stream, int bytes, void* song) { static_cast<SongStream*>(song)->fill(stream, bytes); }
// SDL_mixer calls this when the effect leaves its channel: on a halt, at the sound's end or when
// effects are unregistered.
void closeSong(int, void* song) { delete static_cast<SongStream*>(song); }

}  // namespace

SdlMixerOutput::SdlMixerOutput(const AssetCatalog& catalog) : catalog_(catalog) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::error(std::string("[Audio] no sound device, playing silently: ") + SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::error(std::string("[Audio] the sound device cannot be opened, playing silently: ") + Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    channelOwner_.assign(static_cast<std::size_t>(Mix_AllocateChannels(kFirstChannels)), 0);
    // Songs stream as 16-bit stereo; on any other output they are loaded whole.
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS && channels == 2) {
        // The chunk points into silence_ without copying it, so the vector must not be resized
        // while the chunk lives. While silentChunk_ is null, startStream refuses every song.
        silence_.assign(kSilenceBytes, 0);
        silentChunk_ = Mix_QuickLoad_RAW(silence_.data(), static_cast<Uint32>(silence_.size()));
    }
}

SdlMixerOutput::~SdlMixerOutput() {
    if (!open_) return;
    // Halting first ends the song effects, which deletes their streams, and leaves no channel
    // reading a chunk that is about to be freed.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    if (silentChunk_) Mix_FreeChunk(silentChunk_);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlMixerOutput::chunk(const std::string& sound) {
    auto it = chunks_.find(sound);
    if (it != chunks_.end()) return it->second;
    const auto file = catalog_.soundFile(sound);
    Mix_Chunk* c = Mix_LoadWAV(file.c_str());
    if (!c) Log::warning("[Audio] sound \"" + sound + "\" cannot be loaded from " + file.string() + ", it plays silently: " + Mix_GetError());
    chunks_[sound] = c;
    return c;
}

void SdlMixerOutput::releaseExcept(const std::set<std::string>& keep) {
    std::set<Mix_Chunk*> playing;
    // A paused channel still counts as playing, so its chunk is kept too. Mix_GetChunk may name
    // the chunk of a sound long ended, hence the check before it.
    for (const auto& [id, v] : voices_)
        if (Mix_Playing(v.channel)) playing.insert(Mix_GetChunk(v.channel));
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        // Sounds that failed stay listed, so that they are logged only once.
        if (!it->second || keep.count(it->first) || playing.count(it->second)) {
            ++it;
            continue;
        }
        Mix_FreeChunk(it->second);
        it = chunks_.erase(it);
    }
}

std::size_t SdlMixerOutput::loadedCount() const {
    std::size_t n = 0;
    for (const auto& [name, c] : chunks_) n += c != nullptr;
    return n;
}

bool SdlMixerOutput::startStream(int channel, const std::string& sound, bool loop) {
    const auto file = catalog_.soundFile(sound);
    if (!silentChunk_ || file.extension() != ".ogg") return false;
    std::unique_ptr<SongStream> song = SongStream::open(file, loop);
    if (!song) return false;
    // The song fills the channel before its panning acts; the mixer ends it with the channel.
    if (!Mix_RegisterEffect(channel, fillFromSong, closeSong, song.get())) return false;
    // Up to here a failure frees the song through the unique_ptr; from now on closeSong does.
    song.release();
    return true;
}

int SdlMixerOutput::freeChannel() {
    int ch = Mix_GroupAvailable(-1);
    if (ch >= 0) return ch;
    // -1 only asks for the count. With all 32 channels busy this makes 64, and channelOwner_ grows
    // along so that each channel keeps an entry.
    const int had = Mix_AllocateChannels(-1);
    channelOwner_.resize(static_cast<std::size_t>(Mix_AllocateChannels(had * 2)), 0);
    return Mix_GroupAvailable(-1);
}

void SdlMixerOutput::applyVolume(const Voice& v) const {
    // The product is clamped, not each factor: gain 0.5 with dim 0.5 gives 0.25, a volume of 32
    // out of 128.
    Mix_Volume(v.channel, static_cast<int>(std::lround(std::clamp(v.gain * v.dim, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

SdlMixerOutput::Voice* SdlMixerOutput::find(CueHandle voice) {
    auto it = voices_.find(voice.id);
    return it == voices_.end() ? nullptr : &it->second;
}

const SdlMixerOutput::Voice* SdlMixerOutput::find(CueHandle voice) const {
    auto it = voices_.find(voice.id);
    return it == voices_.end() ? nullptr : &it->second;
}

int SdlMixerOutput::channelVolume(CueHandle voice) const {
    const Voice* v = find(voice);
    return v ? Mix_Volume(v->channel, -1) : -1;
}

bool SdlMixerOutput::channelPaused(CueHandle voice) const {
    const Voice* v = find(voice);
    return v && Mix_Paused(v->channel) != 0;
}

void SdlMixerOutput::start(CueHandle voice, const Cue& cue, float gain, CuePan pan) {
    if (!open_) return;
    const int ch = freeChannel();
    if (ch < 0) {
        Log::warning("[Audio] no free channel for \"" + cue.name + "\"");
        return;
    }
    const bool streamed = startStream(ch, cue.sound, cue.loop);
    Mix_Chunk* c = streamed ? silentChunk_ : chunk(cue.sound);
    if (!c) return;
    // A channel whose sound ran out by itself may still be listed for the voice it played.
    if (const std::uint64_t old = channelOwner_[static_cast<std::size_t>(ch)]) voices_.erase(old);
    channelOwner_[static_cast<std::size_t>(ch)] = voice.id;
    Voice& v = voices_[voice.id];
    v = {ch, gain, 1};
    applyVolume(v);
    // Angle 0 is ahead, 90 to the right; distance 1 puts the sound fully there.
    const float side = std::clamp(std::sin(pan.angle * 3.14159265f / 180.0f) * std::clamp(pan.distance, 0.0f, 1.0f), -1.0f, 1.0f);
    Mix_SetPanning(ch, static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 - side))),
                   static_cast<Uint8>(std::lround(255 * std::min(1.0f, 1 + side))));
    // A streamed song's own length counts; the silence under it goes on until the voice stops.
    if (Mix_PlayChannel(ch, c, cue.loop || streamed ? -1 : 0) < 0) {
        Log::warning("[Audio] \"" + cue.name + "\" cannot play: " + Mix_GetError());
        // The channel never began, so nothing else would end the song; unregistering runs
        // closeSong.
        if (streamed) Mix_UnregisterAllEffects(ch);
        voices_.erase(voice.id);
        channelOwner_[static_cast<std::size_t>(ch)] = 0;
    }
}

void SdlMixerOutput::setGain(CueHandle voice, float gain) {
    if (Voice* v = find(voice)) {
        v->gain = gain;
        applyVolume(*v);
    }
}

void SdlMixerOutput::setDim(CueHandle voice, float factor) {
    if (Voice* v = find(voice)) {
        v->dim = factor;
        applyVolume(*v);
    }
}

void SdlMixerOutput::setPaused(CueHandle voice, bool paused) {
    if (Voice* v = find(voice)) paused ? Mix_Pause(v->channel) : Mix_Resume(v->channel);
}

void SdlMixerOutput::stop(CueHandle voice) {
    Voice* v = find(voice);
    if (!v) return;
    Mix_HaltChannel(v->channel);
    channelOwner_[static_cast<std::size_t>(v->channel)] = 0;
    // Erasing comes last, because v points into this entry.
    voices_.erase(voice.id);
}

}  // namespace engine
