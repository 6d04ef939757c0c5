/*
 * Drives the strength of the camera's displacement effect from a single number,
 * `_MagnitudeParameter`. Tweens change that number, and update() copies it to the camera each
 * frame. start() and EnableDIsplaceAnimatedFlag() may come in either order, and `started_` and
 * `rippling_` make sure that the endless ripple begins once.
 */
#include "opponents/PP.hpp"

#include "platform/engine/Camera.hpp"
#include "platform/engine/GameObject.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"
#include "state/SortieRecord.hpp"

namespace game {

void PP::start() {
    // Set first, so that a later EnableDIsplaceAnimatedFlag() knows that it must start the ripple
    // itself.
    started_ = true;
    // The endless ripple wins when both flags are set. Otherwise the short one falls from 0.015 to
    // 0 in 3 seconds, and only on stage index 1.
    if (_DIsplaceAnimated_Flag) {
        rippleForEver();
    } else if (_ShortAnimated_Flag && SortieRecord::current().stageIndex == kStartRippleStage) {
        _MagnitudeParameter = kStartMagnitude;
        world()
            .tweens()
            .to<float>(*this, [this] { return _MagnitudeParameter; }, [this](const float& m) { _MagnitudeParameter = m; }, 0,
                       kStartSeconds)
            .ease(engine::Ease::InOutFlash);
    }
}

void PP::update() {
    _EffectMaterial["_Magnitude"] = _MagnitudeParameter;
    // The window's displacement pass draws the camera's picture through the material.
    if (engine::Camera* camera = gameObject().get<engine::Camera>()) camera->effects.displacement = _EffectMaterial["_Magnitude"];
}

void PP::onDisable() {
    // The camera keeps the last value written to it, so it is cleared here. The magnitude itself
    // is left alone, and the next update() writes it again.
    if (engine::Camera* camera = gameObject().get<engine::Camera>()) camera->effects.displacement = 0;
}

// Whichever starts first, the driver or the pass, the ripple begins once both have.
void PP::EnableDIsplaceAnimatedFlag() {
    _DIsplaceAnimated_Flag = true;
    // Before start() the flag alone is enough, because start() reads it.
    if (started_) rippleForEver();
}

void PP::rippleForEver() {
    // Never reset, so a second call cannot restart the swing from a value halfway through.
    if (rippling_) return;
    rippling_ = true;
    // A fade still running from start() would write the same number as the new tween, so it has to
    // end first.
    world().tweens().killAll(*this);
    world()
        .tweens()
        .to<float>(*this, [this] { return _MagnitudeParameter; }, [this](const float& m) { _MagnitudeParameter = m; },
                   kRippleMagnitude, kRippleSeconds)
        .ease(engine::Ease::InOutFlash)
        .loops(-1, engine::LoopType::Yoyo);
}

}  // namespace game
