#pragma once
#include <cstdint>

#include "platform/engine/Animator.hpp"
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "state/FrontendFlags.hpp"

namespace game {

class AudioBgmManager;

// The egg animation that covers the screen, loads the picture book behind it and uncovers the new
// scene: the overlay lives on through that one scene load and then removes itself. Its animation
// raises PlaySeEggAnimation, EventLoadShopScene and EventDestroyObj, in that order.
class RecipeTransition : public engine::Component {
public:
    static constexpr const char* kAnimationState = "Default";
    static constexpr const char* kEggSound = "SE_Out_EggAnime";

    // 1 from the start of the egg animation until the next scene's black panel has seen it.
    static inline std::int32_t& _ShopFromTitle = FrontendFlags::current().shopFromTitle;
    static std::int32_t ShopFromTitle() { return _ShopFromTitle; }
    static void setShopFromTitle(std::int32_t value) { _ShopFromTitle = value; }

    engine::Handle _DontDestroyObj;
    engine::ComponentHandle<engine::Animator> _Animator;
    engine::ComponentHandle<AudioBgmManager> _AudioBgmManager;

    void start() override;

    void OnTransitionAnimation();
    void PlaySeEggAnimation();
    void EventLoadShopScene();
    void EventDestroyObj();
};

}  // namespace game
