#pragma once
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "platform/engine/audio/Cue.hpp"

namespace engine {

// Every cue the game can play, read from a JSON file and checked as a whole: a bad entry throws
// a ContentError naming the file, the cue and the field.
//
//   {"cues": {
//     "BGM_Out_Title": {"category": "BGM", "sound": "BGM_Out_Title", "length": 24.0, "loop": true},
//     "SE_In_CutIn_Start": {"category": "SE", "sound": "SE_In_CutIn_Start", "length": 1.5,
//                           "events": [{"at": 0.0, "name": "CutIn", "value": 1.0}]},
//     "PauseFadeOut_001": {"category": "BGM", "action": "pause", "targets": ["BGM_In_Stage_001"],
//                          "fade": 1.0}}}
//
// Actions are "pause", "resume" and "fadeOut"; their targets must be sound cues of the sheet.
class CueSheet {
public:
    CueSheet() = default;
    static CueSheet load(const std::filesystem::path& file);
    // The same for text in hand; errors name `fileName`.
    static CueSheet parse(const std::string& jsonText, const std::string& fileName);

    const Cue* find(std::string_view name) const;
    const std::map<std::string, Cue, std::less<>>& cues() const { return cues_; }
    // For the content loader, which checks "cue:" references against them.
    std::set<std::string> names() const;

private:
    std::map<std::string, Cue, std::less<>> cues_;
};

}  // namespace engine
