#include "audio/StageCueNames.hpp"

#include <cstdio>

namespace game {

std::string StageCueNames::stageMusic(int stageIndex) { return "BGM_In_Stage_00" + std::to_string(stageIndex + 1); }

std::string StageCueNames::numbered(const std::string& prefix, int stageIndex) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", stageIndex + 1);
    return prefix + digits;
}

}  // namespace game
