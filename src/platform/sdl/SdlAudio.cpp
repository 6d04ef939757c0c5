/*
 * Puts a volume dim per player on top of the cue engine. Playing a cue notes which player owns the
 * new voice and dims it at once; changing a control works out that player's dim again and sends it
 * to the voices noted. Ended voices leave the table when a cue is played or a player destroyed, so
 * in between it can hold handles that are already over.
 */
#include "platform/sdl/SdlAudio.hpp"

#include "platform/engine/Math.hpp"

namespace engine {

SdlAudio::SdlAudio(CueSheet sheet, const AssetCatalog& catalog) : CueEngine(std::move(sheet), &output_), output_(catalog) {}

CueHandle SdlAudio::play(CuePlayerId player, std::string_view cue) {
    forgetEnded();
    const CueHandle h = CueEngine::play(player, cue);
    if (h && status(h) != CueStatus::Removed) {
        voicePlayers_[h.id] = player;
        output_.setDim(h, dimOf(player));
    }
    return h;
}

void SdlAudio::setControl(CuePlayerId player, std::string_view name, float value) {
    CueEngine::setControl(player, name, value);
    controls_[player].insert_or_assign(std::string(name), value);
    const float dim = dimOf(player);
    for (const auto& [id, owner] : voicePlayers_)
        if (owner == player) output_.setDim(CueHandle{id}, dim);
}

void SdlAudio::destroyPlayer(CuePlayerId player) {
    CueEngine::destroyPlayer(player);
    // Voices of this player that still sound keep the dim they were last given, since no new one
    // is sent.
    controls_.erase(player);
    forgetEnded();
}

float SdlAudio::dimOf(CuePlayerId player) const {
    auto it = controls_.find(player);
    if (it == controls_.end()) return 1;
    float level = 1;
    // The controls multiply, so their order does not matter: 0.5 and 0.2 leave 0.5 × 0.8 = 0.4.
    // Values outside 0 to 1 are clamped first.
    for (const auto& [name, v] : it->second) level *= 1 - clamp01(v);
    return level;
}

void SdlAudio::releaseExcept(const std::set<std::string>& keepCues) {
    std::set<std::string> sounds;
    for (const std::string& name : keepCues) {
        const Cue* cue = sheet().find(name);
        if (!cue) continue;
        if (!cue->sound.empty()) sounds.insert(cue->sound);
        // An action cue (pause, resume, stop) acts on the sounds of its targets.
        for (const std::string& target : cue->targets)
            if (const Cue* t = sheet().find(target); t && !t->sound.empty()) sounds.insert(t->sound);
    }
    output_.releaseExcept(sounds);
}

void SdlAudio::forgetEnded() {
    std::erase_if(voicePlayers_, [this](const auto& e) { return status(CueHandle{e.first}) == CueStatus::Removed; });
}

}  // namespace engine
