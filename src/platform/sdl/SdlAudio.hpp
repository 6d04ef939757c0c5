#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "platform/engine/audio/CueEngine.hpp"
#include "platform/sdl/SdlMixerOutput.hpp"

namespace engine {

class AssetCatalog;

// The game's audio in the window: the cue engine's timing, fades and actions, heard through
// SDL_mixer. A player's named control values dim the cues it plays: each control at v lets
// (1 − v) of the level through, so 0 (the start value) changes nothing and 1 silences.
class SdlAudio : public CueEngine {
public:
    SdlAudio(CueSheet sheet, const AssetCatalog& catalog);

    CueHandle play(CuePlayerId player, std::string_view cue) override;
    void setControl(CuePlayerId player, std::string_view name, float value) override;
    void destroyPlayer(CuePlayerId player) override;

    const SdlMixerOutput& output() const { return output_; }
    // Lets go of the sounds of every cue not in keep, unless they are playing.
    void releaseExcept(const std::set<std::string>& keepCues);

private:
    float dimOf(CuePlayerId player) const;
    void forgetEnded();

    // The base keeps only the address of the output while it is built; the output is made right
    // after it and goes first, when nothing plays any more.
    SdlMixerOutput output_;
    std::map<CuePlayerId, std::map<std::string, float, std::less<>>> controls_;
    std::map<std::uint64_t, CuePlayerId> voicePlayers_;  // live sound playbacks
};

}  // namespace engine
