#pragma once
#include <cstdint>

namespace game {

// The few front-end values that cross scene loads besides the sortie record. There is one per
// process; the statics of the components that own them (RecipeTransition._ShopFromTitle,
// UserLoginManager._CompleteLogin_Flag, ResultUIManager._ResultScore) name its fields.
struct FrontendFlags {
    // 1 from the start of the egg animation until the next scene's black panel has seen it.
    std::int32_t shopFromTitle = 0;
    // The title's login has run once in this process.
    bool loginCompleted = false;
    // The final score of the last result, for sharing it.
    std::int32_t resultScore = 0;

    static FrontendFlags& current();

    // Makes the flags known to scenarios and dumps under the names of the components' statics,
    // each resetting to its program-start value.
    static void registerStatics();
};

}  // namespace game
