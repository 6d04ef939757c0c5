#pragma once
#include "platform/engine/Component.hpp"
#include "platform/engine/Handle.hpp"
#include "platform/engine/PostProcessVolume.hpp"

namespace game {

// The battle camera's breathing lens: while switched on, its focus and lens distortion swing
// back and forth, and the window draws the picture through them.
class PostProcessCamera : public engine::Component {
public:
    static constexpr float kBreathSeconds = 2;
    static constexpr float kFocusDistanceEnd = 10;
    static constexpr float kLensDistortionIntensityEnd = 0;
    static constexpr float kLensDistortionXMultiplierEnd = 1;

    bool PostEffectFlag = false;
    engine::ComponentHandle<engine::PostProcessVolume> _PostProcessVolume;
    float _FocusDistanceParameter = 2.5f;
    float _LensDistortionIntensity = -30;
    float _LensDistortionXMultiplier = 0;

    void StartPostEffect() { PostEffectFlag = true; }
    // Takes the volume of its own object; starts breathing only if switched on by now.
    void start() override;
    void update() override;

private:
    void swing(float& value, float end);
};

}  // namespace game
