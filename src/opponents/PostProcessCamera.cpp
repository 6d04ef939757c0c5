/*
 * Swings three lens values between their authored start and a fixed end, and copies them into a
 * post-process volume each frame. The tweens work on this component's fields, and update() is the
 * one place that touches the volume.
 */
#include "opponents/PostProcessCamera.hpp"

#include "platform/engine/GameObject.hpp"
#include "platform/engine/TweenManager.hpp"
#include "platform/engine/World.hpp"

namespace game {

void PostProcessCamera::start() {
    // A volume assigned by content is kept; the object's own is the fallback.
    if (!_PostProcessVolume.get())
        if (auto* own = gameObject().get<engine::PostProcessVolume>())
            _PostProcessVolume = engine::ComponentHandle<engine::PostProcessVolume>(gameObject().handle(), own);
    if (!PostEffectFlag) return;
    swing(_FocusDistanceParameter, kFocusDistanceEnd);
    swing(_LensDistortionIntensity, kLensDistortionIntensityEnd);
    swing(_LensDistortionXMultiplier, kLensDistortionXMultiplierEnd);
}

// The tween keeps the address of `value` long after this call returns, so pass a member of this
// component and never a local. With the default focus of 2.5 it reaches 10 after 2 seconds and is
// back after 4.
void PostProcessCamera::swing(float& value, float end) {
    float* v = &value;
    world()
        .tweens()
        .to<float>(*this, [v] { return *v; }, [v](const float& x) { *v = x; }, end, kBreathSeconds)
        .ease(engine::Ease::InOutFlash)
        .loops(-1, engine::LoopType::Yoyo);
}

void PostProcessCamera::update() {
    engine::PostProcessVolume* volume = _PostProcessVolume.get();
    // The handle is resolved anew each frame and may give nothing. With the flag off, the volume
    // keeps its own settings.
    if (!PostEffectFlag || !volume) return;
    volume->depthOfField.focusDistance = _FocusDistanceParameter;
    volume->lensDistortion.intensity = _LensDistortionIntensity;
    volume->lensDistortion.xMultiplier = _LensDistortionXMultiplier;
}

}  // namespace game
