#pragma once
#include <string>

namespace game {

// The name of every save-data key: the one place where key names are spelled. Families append
// the decimal number (a single digit) to a prefix that ends in "0", so every number part has two
// digits ("EQUIPMENT_ID_03", "STAGE_SCORE_ID_02_05"); the defeat counters carry the enemy's
// three digits ("DEFEAT_ENE301").
class SaveKeys {
public:
    // Integers.
    static constexpr const char* possessionPt = "POSSESSION_PT";
    static constexpr const char* activeDressup = "ACTIVE_DRESSUP_ID";
    static constexpr const char* stageClearProgress = "STAGE_CLEARPROGRESS";
    static constexpr const char* shortMoviePlayback = "SHORTMOVIE_PLAYBACK";
    static constexpr const char* audioLevelBgm = "AUDIOLEVEL_BGM";
    static constexpr const char* audioLevelSe = "AUDIOLEVEL_SE";
    static constexpr const char* newGame = "NEWGAME";
    static constexpr const char* tutorialEnd = "TUTORIALEND";
    static constexpr const char* getStartupItem = "GETSTARTUPITEM";
    static constexpr const char* adsActiveCount = "ADS_ACTIVECOUNT";
    static constexpr const char* lastLoginDate = "LASTLOGINDATE";
    static constexpr const char* debugMaxShootGage = "DebugMaxShootGage";
    // Written by the stand-alone ad reward and the debug battle launcher; nothing reads them.
    static constexpr const char* possessionPtKey = "PossessionPtKey";
    static constexpr const char* gameScoreResetKey = "GameScoreResetKey";

    // Strings.
    static constexpr const char* userId = "USER_ID";
    static constexpr const char* userName = "USER_NAME";

    // Ranges of the numbered families.
    static constexpr int kItems = 6;        // EQUIPMENT_ID_01 … 06
    static constexpr int kStages = 6;       // stage 1 … 6
    static constexpr int kScorePlaces = 5;  // place 1 … 5

    // Number held of item 1…6.
    static std::string equipment(int item);
    // Costume n owned (1) or not.
    static std::string dressup(int costume);
    // Clears and sortie starts of stage 1…6.
    static std::string stageClearCount(int stage);
    static std::string stagePlayCount(int stage);
    // Best score at place 1…5 of stage 1…6.
    static std::string stageScore(int stage, int place);
    // Times the enemy kind with this number was defeated.
    static std::string defeat(int enemyNumber);
};

}  // namespace game
