#pragma once
#include <map>
#include <string>

#include "platform/engine/Component.hpp"

namespace game {

// The battle camera's rippling screen: a magnitude that the displacement pass reads every frame.
// It ripples for ever once switched on, or dies away once after the second stage's start. The
// headless run keeps the value; the window draws it.
class PP : public engine::Component {
public:
    static constexpr float kRippleMagnitude = 0.01f;
    static constexpr float kRippleSeconds = 2;
    static constexpr float kStartMagnitude = 0.015f;
    static constexpr float kStartSeconds = 3;
    static constexpr int kStartRippleStage = 1;

    bool _DIsplaceAnimated_Flag = false;
    bool _ShortAnimated_Flag = false;
    // The displacement pass's parameters, as the renderer reads them ("_Magnitude").
    std::map<std::string, float> _EffectMaterial;
    float _MagnitudeParameter = 0;

    void start() override;
    void update() override;
    // A pass switched off leaves the picture as it is.
    void onDisable() override;
    // Switched on by the sortie driver; the endless ripple starts now if the pass has started.
    void EnableDIsplaceAnimatedFlag();

private:
    void rippleForEver();
    bool started_ = false;
    bool rippling_ = false;
};

}  // namespace game
