/*
 * Measures real time each frame for the two readouts and steps the time scale on each button
 * press.
 */
#include "debug/InGameDebugSystem.hpp"

#include <cstdio>
#include <string>

#include "platform/engine/World.hpp"

namespace game {

void InGameDebugSystem::onCreate() { world().time().setTargetFrameRate(60); }

void InGameDebugSystem::update() {
    const float frame = world().time().unscaledDeltaTime();
    // A frame of zero length is skipped, as the rate divides by it.
    if (auto* fps = _FpsCountText.get(); fps && frame > 0) {
        char text[32];
        std::snprintf(text, sizeof text, "%05.2f", 1.0f / frame);
        fps->setText(std::string("[フレームレート]") + text + "fps");
    }
    // Unscaled, so pauses count and faster speeds do not stretch it.
    _TimeCount += frame;
    if (auto* time = _TimeCountText.get()) {
        // 125.7 seconds shows as 02:05.
        const int whole = static_cast<int>(_TimeCount);
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
        time->setText(std::string("[プレイ時間] ") + text);
    }
}

void InGameDebugSystem::onGameSpeed() {
    struct Step {
        float scale;
        const char* label;
    };
    static constexpr Step kSteps[] = {{2, "▶▶"}, {3, "▶▶▶"}, {1, "▶"}};
    // The first press picks 2×, as the game is assumed to start at 1×.
    const Step& step = kSteps[_BtnType % 3];
    world().time().setTimeScale(step.scale);
    if (auto* label = _BtnText.get()) label->setText(step.label);
    _BtnType = (_BtnType + 1) % 3;
}

}  // namespace game
