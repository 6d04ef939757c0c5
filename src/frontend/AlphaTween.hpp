#pragma once
#include "platform/engine/Tween.hpp"

namespace game {

// Tweens the opacity of a component with a colour (a picture, a sprite) to `alpha`; the tween is
// keyed on that component and ends with it.
template <class C>
engine::Tween tweenAlpha(engine::TweenManager& tweens, C& target, float alpha, float seconds) {
    C* c = &target;
    return tweens.to<float>(
        target, [c] { return c->color.a; }, [c](const float& a) { c->color.a = a; }, alpha, seconds);
}

}  // namespace game
