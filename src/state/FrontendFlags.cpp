/*
 * Keeps the process's one set of front-end flags and binds its fields under the components' static
 * names.
 */
#include "state/FrontendFlags.hpp"

#include "platform/engine/StaticRegistry.hpp"

namespace game {

FrontendFlags& FrontendFlags::current() {
    // Built on the first call, so UserLoginManager's static reference can bind to it during static
    // initialisation.
    static FrontendFlags flags;
    return flags;
}

void FrontendFlags::registerStatics() {
    auto& statics = engine::StaticRegistry::instance();
    FrontendFlags& f = current();
    const FrontendFlags start;
    statics.bind("RecipeTransition._ShopFromTitle", f.shopFromTitle, start.shopFromTitle);
    statics.bind("UserLoginManager._CompleteLogin_Flag", f.loginCompleted, start.loginCompleted);
    statics.bind("ResultUIManager._ResultScore", f.resultScore, start.resultScore);
}

}  // namespace game
