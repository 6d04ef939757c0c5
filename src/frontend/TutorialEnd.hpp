#pragma once
#include <cstdint>

#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"

namespace engine {
class Animator;
}  // namespace engine

namespace game {

// The first-time bonus on the title: two of each special item, once per account, granted on the
// device only after the backend has taken it.
class TutorialEnd : public engine::Component {
public:
    static constexpr std::int32_t kBonus = 2;
    // The state of the title logo's animation that lets the player go on.
    static constexpr const char* kLogoState = "LogoIn";

    engine::Handle _LoadingOverLay;
    engine::Handle _TutorialEndPopup;
    // The popup background of the title's popup set.
    engine::Handle _PopupBackground;
    // The title logo animation, played once the bonus popup closes.
    engine::ComponentHandle<engine::Animator> _LogoAnimator;

    void ShowTutorialEndPopup();
    void CloseTutorialEndPopup();

private:
    void granted();

    bool sending_ = false;
};

}  // namespace game
