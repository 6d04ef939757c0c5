#pragma once
#include <map>
#include <string>
#include <vector>

namespace game {

// The names of the account's user-data keys at the backend, the one place they are spelled, and
// the set a new account is created with. Numbered families append one decimal digit to a prefix
// ending in "0", like the device keys they mirror.
class UserDataKeys {
public:
    static constexpr const char* userName = "ユーザー名";
    static constexpr const char* possessionPt = "ptの所持数";
    static constexpr const char* shortMoviePlayback = "ショートムービー視聴状況";
    static constexpr const char* startupBonus = "初回ボーナス取得判定";
    static constexpr const char* clearProgress = "ステージのクリア状況";
    static constexpr const char* accountBlocked = "アカウントの無効化";
    static constexpr const char* presentPt = "ptの付与";
    static constexpr const char* totalPt = "ptの総取得数";
    static constexpr int kCostumes = 8;

    static std::string item(int item);          // 0…6; 0 is kept but never used
    static std::string costume(int costume);    // 1…8
    static std::string stageScore(int stage, int place);
    static std::string playCount(int stage);
    static std::string clearCount(int stage);

    // The eight writes that create a new account's data, in order, each of at most ten keys;
    // every value "0" but the name.
    static std::vector<std::map<std::string, std::string>> registrationBatches(const std::string& name);
};

}  // namespace game
