#pragma once
#include <string>

namespace game {

// Cues that exist once per stage carry the stage number n = stage index + 1, in one of two
// spellings that agree for n up to 9.
class StageCueNames {
public:
    // "BGM_In_Stage_00" followed by n in plain decimal: BGM_In_Stage_001, …, BGM_In_Stage_0010.
    static std::string stageMusic(int stageIndex);
    // The prefix followed by n in three digits: PauseFadeOut_001, …, PauseFadeOut_010.
    static std::string numbered(const std::string& prefix, int stageIndex);
};

}  // namespace game
