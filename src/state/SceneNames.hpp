/*
 * Spells each scene name once as a compile-time constant and gathers them in one array for code
 * that walks over them all.
 */
#pragma once
#include <array>

namespace game {

// The names the scene loader knows the game's scenes by; "IntoScene" is the first of a run.
inline constexpr const char* kIntoScene = "IntoScene";
inline constexpr const char* kTitleScene = "TitleScene";
inline constexpr const char* kTutorialScene = "TutorialScene";
inline constexpr const char* kStageSelectScene = "StageSelectScene";
inline constexpr const char* kShortAnimeScene = "ShortAnimeScene";
inline constexpr const char* kInGameScene = "InGameScene";
inline constexpr const char* kResultScene = "ResultScene";
inline constexpr const char* kShopScene = "ShopScene";
inline constexpr const char* kRankingScene = "RankingScene";
inline constexpr const char* kPictureBookScene = "PictureBookScene";
inline constexpr const char* kDebugBattleScene = "DebugBattleScene";

// The size is written by hand: a twelfth name without raising it does not compile, and a size
// above the number of names leaves null pointers at the end.
inline constexpr std::array<const char*, 11> kAllScenes{
    kIntoScene, kTitleScene,  kTutorialScene, kStageSelectScene, kShortAnimeScene,  kInGameScene,
    kResultScene, kShopScene, kRankingScene,  kPictureBookScene, kDebugBattleScene,
};

}  // namespace game
