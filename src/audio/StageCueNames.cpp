#include "audio/StageCueNames.hpp"

#include <cstdio>

namespace game {

namespace {

// Wide enough that the largest index still has its successor.
long long stageNumber(int stageIndex) { return static_cast<long long>(stageIndex) + 1; }

}  // namespace

std::string StageCueNames::stageMusic(int stageIndex) { return "BGM_In_Stage_00" + std::to_string(stageNumber(stageIndex)); }

std::string StageCueNames::numbered(const std::string& prefix, int stageIndex) {
    char digits[24];
    std::snprintf(digits, sizeof digits, "%03lld", stageNumber(stageIndex));
    return prefix + digits;
}

}  // namespace game
